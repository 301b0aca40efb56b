/*
 * Sets up the magic effect tile: the constructor prepares its look and chooser, and Init wraps the
 * one picked photo in a quick context that opens on the magic tool.
 */
#include "start/landing/MagicQuickElement.h"

#include <string>
#include <utility>

#include "platform/runtime/TypeBuilder.h"

namespace Lumiva::ViewModels::Landing {

MagicQuickElement::MagicQuickElement(std::shared_ptr<Lumiva::Services::ICommonServices> commonServices)
    : LandingQuickElement(std::move(commonServices)) {
  // The Init below does not read this kind; it makes a static photo whatever is set here.
  ResourcesType({LumivaPro::Editor::ResourceItemType::Magic});
  ShowAs(LocalizedText("effect_magic"), "NMagicNew");
  CreateChooser(std::string());
}

MagicQuickElement::~MagicQuickElement() = default;

LumivaPro::Editor::ToolKind MagicQuickElement::ToolType() const { return LumivaPro::Editor::ToolKind::MagicToolModel; }

std::string MagicQuickElement::GroupTitle() const { return LocalizedText("gen_photos"); }

// A missing or empty list throws inside the coroutine and so fails the returned task.
MagicQuickElement::ContextTask MagicQuickElement::Init(std::uint32_t width, std::uint32_t height, std::shared_ptr<FileList> photos) {
  co_return SingleStaticPhoto(width, height, photos);
}

}  // namespace Lumiva::ViewModels::Landing

PLATFORM_TYPE(Lumiva::ViewModels::Landing::MagicQuickElement) { type.Base<Lumiva::ViewModels::Landing::LandingQuickElement>(); }
