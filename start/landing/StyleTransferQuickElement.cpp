/*
 * Sets up the style transfer tile, whose Init passes the one picked photo on as a static photo for
 * the style-transfer tool. The class sits in LumivaPro while its base sits in Lumiva, and it uses
 * the base's helpers as inherited members.
 */
#include "start/landing/StyleTransferQuickElement.h"

#include <string>
#include <utility>

#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::ViewModels::Landing {

StyleTransferQuickElement::StyleTransferQuickElement(std::shared_ptr<Lumiva::Services::ICommonServices> commonServices)
    : LandingQuickElement(std::move(commonServices)) {
  ResourcesType({LumivaPro::Editor::ResourceItemType::StyleTransfer});
  ShowAs(LocalizedText("windows_style_transfer"), "NStyleTransferIcon");
  CreateChooser(std::string());
}

StyleTransferQuickElement::~StyleTransferQuickElement() = default;

LumivaPro::Editor::ToolKind StyleTransferQuickElement::ToolType() const { return LumivaPro::Editor::ToolKind::StyleTransferToolModel; }

std::string StyleTransferQuickElement::GroupTitle() const { return LocalizedText("gen_photos"); }

// ContextTask is qualified because a leading return type is looked up outside the class; FileList,
// in the parameters, is already found through it.
StyleTransferQuickElement::ContextTask StyleTransferQuickElement::Init(std::uint32_t width, std::uint32_t height, std::shared_ptr<FileList> photos) {
  co_return SingleStaticPhoto(width, height, photos);
}

}  // namespace LumivaPro::ViewModels::Landing

PLATFORM_TYPE(LumivaPro::ViewModels::Landing::StyleTransferQuickElement) { type.Base<Lumiva::ViewModels::Landing::LandingQuickElement>(); }
