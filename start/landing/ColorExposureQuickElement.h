#pragma once

#include <memory>
#include <string>

#include "start/landing/LandingQuickElement.h"

namespace Lumiva::ViewModels::Landing {

// The colour exposure tile: one photo twice, a black-and-white background and a mirrored,
// lightened overlay.
class ColorExposureQuickElement : public Lumiva::ViewModels::Landing::LandingQuickElement {
 public:
  explicit ColorExposureQuickElement(std::shared_ptr<Lumiva::Services::ICommonServices> commonServices);
  ~ColorExposureQuickElement() override;

  LumivaPro::Editor::ToolKind ToolType() const override;
  std::string GroupTitle() const override;
  ContextTask Init(std::uint32_t width, std::uint32_t height, std::shared_ptr<FileList> photos) override;
};

}  // namespace Lumiva::ViewModels::Landing
