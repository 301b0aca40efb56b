/*
 * Sets up the pixel stretch tile: the constructor prepares its look and a chooser for one photo,
 * and Init turns that photo into a quick context with a single static photo.
 */
#include "start/landing/StretchQuickElement.h"

#include <string>
#include <utility>

#include "platform/runtime/TypeBuilder.h"

namespace Lumiva::ViewModels::Landing {

StretchQuickElement::StretchQuickElement(std::shared_ptr<Lumiva::Services::ICommonServices> commonServices)
    : LandingQuickElement(std::move(commonServices)) {
  ResourcesType({LumivaPro::Editor::ResourceItemType::Stretch});
  ShowAs(LocalizedText("win_pixel_stretch"), "StretchIcon");
  CreateChooser(std::string());
}

StretchQuickElement::~StretchQuickElement() = default;

// The tool goes by Runout here, although the resource kind and the icon say Stretch.
LumivaPro::Editor::ToolKind StretchQuickElement::ToolType() const { return LumivaPro::Editor::ToolKind::RunoutToolModel; }

std::string StretchQuickElement::GroupTitle() const { return LocalizedText("gen_photos"); }

// The Stretch kind from the constructor plays no part in this result.
StretchQuickElement::ContextTask StretchQuickElement::Init(std::uint32_t width, std::uint32_t height, std::shared_ptr<FileList> photos) {
  co_return SingleStaticPhoto(width, height, photos);
}

}  // namespace Lumiva::ViewModels::Landing

PLATFORM_TYPE(Lumiva::ViewModels::Landing::StretchQuickElement) { type.Base<Lumiva::ViewModels::Landing::LandingQuickElement>(); }
