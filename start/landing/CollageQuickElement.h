#pragma once

#include <memory>
#include <string>

#include "start/landing/LandingQuickElement.h"

namespace LumivaPro::ViewModels::Landing {

// The collage tile: a white canvas and the photo for the collage tools; a photo of a megapixel
// or more is reduced to about one first.
class CollageQuickElement : public Lumiva::ViewModels::Landing::LandingQuickElement {
 public:
  // A first photo of this many pixels or more is reduced to about this many first.
  static constexpr std::uint32_t CollageLargestPhotoArea = 1048576;

  explicit CollageQuickElement(std::shared_ptr<Lumiva::Services::ICommonServices> commonServices);
  ~CollageQuickElement() override;

  LumivaPro::Editor::ToolKind ToolType() const override;
  std::string GroupTitle() const override;
  ContextTask Init(std::uint32_t width, std::uint32_t height, std::shared_ptr<FileList> photos) override;
};

}  // namespace LumivaPro::ViewModels::Landing
