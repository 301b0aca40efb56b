/*
 * Opens the LUT effect tool on one photo by filling in the tool, title and resources that
 * LandingQuickElement asks for.
 */
#pragma once

#include <memory>
#include <string>

#include "start/landing/LandingQuickElement.h"

namespace Lumiva::ViewModels::Landing {

// The filters tile: the photo for the LUT effect tool.
class LutEffectQuickElement : public Lumiva::ViewModels::Landing::LandingQuickElement {
 public:
  explicit LutEffectQuickElement(std::shared_ptr<Lumiva::Services::ICommonServices> commonServices);
  ~LutEffectQuickElement() override;

  LumivaPro::Editor::ToolKind ToolType() const override;
  std::string GroupTitle() const override;
  // Overridden so that the picked photo becomes a static photo, not a Lut resource.
  ContextTask Init(std::uint32_t width, std::uint32_t height, std::shared_ptr<FileList> photos) override;
};

}  // namespace Lumiva::ViewModels::Landing
