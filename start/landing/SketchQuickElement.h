#pragma once

#include <memory>
#include <string>

#include "start/landing/LandingQuickElement.h"

namespace Lumiva::ViewModels::Landing {

// The sketch tile: the photo for the sketch tool, portraits offered first; the base Init
// builds its resources.
class SketchQuickElement : public Lumiva::ViewModels::Landing::LandingQuickElement {
 public:
  explicit SketchQuickElement(std::shared_ptr<Lumiva::Services::ICommonServices> commonServices);
  ~SketchQuickElement() override;

  LumivaPro::Editor::ToolKind ToolType() const override;
  std::string GroupTitle() const override;
};

}  // namespace Lumiva::ViewModels::Landing
