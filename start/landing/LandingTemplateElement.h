#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "network/records/TemplateItem.h"
#include "start/landing/LandingToolsViewModelBase.h"

namespace Lumiva::ViewModels::Landing {

// The tile that opens the editor on a template of the backend: the template's layers over a
// blank canvas of its size. It opens no chooser; the template browser hands it the entry.
class LandingTemplateElement : public LandingToolsViewModelBase {
 public:
  // The largest side of a template's board, in pixels: the graphics layer's largest bitmap.
  static constexpr double LargestBoardSide = 16384;

  explicit LandingTemplateElement(std::shared_ptr<Services::ICommonServices> commonServices);
  ~LandingTemplateElement() override;

  // One side of a template's board from its document: the whole part of a finite number from 1
  // to LargestBoardSide; none for anything else (no picture, or one the graphics layer refuses).
  static std::optional<std::uint32_t> BoardSide(float side);
  // The full template record of catalogue entry `Id`; none when there is no reply or the reply
  // does not read as a template envelope.
  static Platform::Threading::Task<std::optional<LumivaPro::Network::TemplateItem>> GetTempItem(std::string Id);

 protected:
  // A template context for a template catalogue entry, or none: for anything else (nothing is
  // shown then), and for every failure, which is logged once. The loading indicator shows while
  // the template is fetched and built, and goes in every outcome.
  ContextTask SetUpContext(Platform::Runtime::Value templateItem) override;
};

}  // namespace Lumiva::ViewModels::Landing
