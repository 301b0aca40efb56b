#include "start/landing/StyleTransferQuickElement.h"

#include <string>
#include <utility>

#include "editor/document/ResourceSettings.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::ViewModels::Landing {

using Lumiva::EditorStartedContext::Contexts::ResourceSettings;
using LumivaPro::Editor::ResourceItemType;

StyleTransferQuickElement::StyleTransferQuickElement(std::shared_ptr<Lumiva::Services::ICommonServices> commonServices)
    : LandingQuickElement(std::move(commonServices)) {
  ResourcesType({LumivaPro::Editor::ResourceItemType::StyleTransfer});
  ShowAs(LocalizedText("windows_style_transfer"), "NStyleTransferIcon");
  CreateChooser(std::string());
}

StyleTransferQuickElement::~StyleTransferQuickElement() = default;

LumivaPro::Editor::ToolKind StyleTransferQuickElement::ToolType() const { return LumivaPro::Editor::ToolKind::StyleTransferToolModel; }

std::string StyleTransferQuickElement::GroupTitle() const { return LocalizedText("gen_photos"); }

StyleTransferQuickElement::ContextTask StyleTransferQuickElement::Init(std::uint32_t width, std::uint32_t height, std::shared_ptr<FileList> photos) {
  if (!photos || photos->Size() == 0) throw Platform::Runtime::ArgumentException("The tile needs a photo.", "photos");
  co_return SingleStaticPhoto(width, height, photos);
}

}  // namespace LumivaPro::ViewModels::Landing

PLATFORM_TYPE(LumivaPro::ViewModels::Landing::StyleTransferQuickElement) { type.Base<Lumiva::ViewModels::Landing::LandingQuickElement>(); }
