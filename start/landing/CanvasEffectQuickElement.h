#pragma once

#include <memory>
#include <string>

#include "start/landing/LandingQuickElement.h"

namespace Lumiva::ViewModels::Landing {

// The canvas effects tile: the photo for the canvas-effect tool, portraits offered first.
class CanvasEffectQuickElement : public Lumiva::ViewModels::Landing::LandingQuickElement {
 public:
  explicit CanvasEffectQuickElement(std::shared_ptr<Lumiva::Services::ICommonServices> commonServices);
  ~CanvasEffectQuickElement() override;

  LumivaPro::Editor::ToolKind ToolType() const override;
  std::string GroupTitle() const override;
  ContextTask Init(std::uint32_t width, std::uint32_t height, std::shared_ptr<FileList> photos) override;
};

}  // namespace Lumiva::ViewModels::Landing
