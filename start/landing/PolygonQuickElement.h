#pragma once

#include <memory>
#include <string>

#include "start/landing/LandingQuickElement.h"

namespace Lumiva::ViewModels::Landing {

// The polygon art tile: the photo, and a polygon layer over the same photo.
class PolygonQuickElement : public Lumiva::ViewModels::Landing::LandingQuickElement {
 public:
  explicit PolygonQuickElement(std::shared_ptr<Lumiva::Services::ICommonServices> commonServices);
  ~PolygonQuickElement() override;

  LumivaPro::Editor::ToolKind ToolType() const override;
  std::string GroupTitle() const override;
  ContextTask Init(std::uint32_t width, std::uint32_t height, std::shared_ptr<FileList> photos) override;
};

}  // namespace Lumiva::ViewModels::Landing
