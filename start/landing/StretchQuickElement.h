#pragma once

#include <memory>
#include <string>

#include "start/landing/LandingQuickElement.h"

namespace Lumiva::ViewModels::Landing {

// The pixel stretch tile: the photo for the run-out tool.
class StretchQuickElement : public Lumiva::ViewModels::Landing::LandingQuickElement {
 public:
  explicit StretchQuickElement(std::shared_ptr<Lumiva::Services::ICommonServices> commonServices);
  ~StretchQuickElement() override;

  LumivaPro::Editor::ToolKind ToolType() const override;
  std::string GroupTitle() const override;
  ContextTask Init(std::uint32_t width, std::uint32_t height, std::shared_ptr<FileList> photos) override;
};

}  // namespace Lumiva::ViewModels::Landing
