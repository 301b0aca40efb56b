/*
 * Turns the first chosen photo into a collage start context of two resources, a canvas and the
 * photo on it. Init first brings a large photo down in size, then builds the frame, canvas and
 * photo from the resulting width, height and file. That order matters, since all three must
 * describe the same picture.
 */
#include "start/landing/CollageQuickElement.h"

#include <string>
#include <utility>
#include <vector>

#include "editor/document/ResourceSettings.h"
#include "editor/workspace/CollageQuickContext.h"
#include "editor/workspace/StartResourceContext.h"
#include "platform/runtime/TypeBuilder.h"
#include "shell/services/ImageService.h"

namespace LumivaPro::ViewModels::Landing {

using Lumiva::EditorStartedContext::Contexts::ResourceSettings;
using LumivaPro::Editor::ResourceItemType;
using LumivaPro::EditorStartedContext::Contexts::StartResourceContext;

CollageQuickElement::CollageQuickElement(std::shared_ptr<Lumiva::Services::ICommonServices> commonServices)
    : LandingQuickElement(std::move(commonServices)) {
  ResourcesType({LumivaPro::Editor::ResourceItemType::StaticPhoto});
  ShowAs(LocalizedText("gen_collage"), "NEditorCollageIconNew");
  CreateChooser(std::string());
}

CollageQuickElement::~CollageQuickElement() = default;

LumivaPro::Editor::ToolKind CollageQuickElement::ToolType() const { return LumivaPro::Editor::ToolKind::CollageTemplateToolModel; }

std::string CollageQuickElement::GroupTitle() const { return LocalizedText("gen_collage"); }

CollageQuickElement::ContextTask CollageQuickElement::Init(std::uint32_t width, std::uint32_t height, std::shared_ptr<FileList> photos) {
  const auto first = FirstPhoto(photos);
  // Keeps the tile alive across the awaits below, after which its members are still used.
  auto self = std::static_pointer_cast<CollageQuickElement>(shared_from_this());
  // The product wraps as a 32-bit one does; the canvas choice below is made the same way.
  if (static_cast<std::uint32_t>(width * height) >= CollageLargestPhotoArea) {
    auto reducing = Lumiva::Services::ImageService::ResizeImageIfLarge(first, false);
    auto reduced = co_await reducing;
    // The photo resource below takes entry 0 of this list, so without the replacement it would get
    // the unreduced file. The list is shared, so the caller sees the reduced file too.
    photos->SetAt(0, reduced);
    // The width and height passed in belong to the old file, so the new one is measured before the
    // frame and canvas are sized.
    auto measuring = MeasurePhoto(std::move(reduced));
    const PixelSize size = co_await measuring;
    width = size.Width;
    height = size.Height;
  }
  auto frame = std::make_shared<StartResourceContext>();
  frame->Width = static_cast<float>(width);
  frame->Height = static_cast<float>(height);

  auto canvas = BoardResource(width, height);
  canvas->ResourceInitialSettings->Item(ResourceSettings::Color, std::string("#FFFFFFFF"));

  auto photo = self->NewResource(LocalizedText("gen_collage"), (*photos)[0], ResourceItemType::StaticPhoto);
  photo->ResourceInitialSettings->Item(ResourceSettings::Opacity, std::int32_t{100});
  frame->Items = std::vector<Resource>{std::move(canvas), std::move(photo)};
  co_return std::make_shared<LumivaPro::EditorStartedContext::Contexts::CollageQuickContext>(std::move(frame));
}

}  // namespace LumivaPro::ViewModels::Landing

PLATFORM_TYPE(LumivaPro::ViewModels::Landing::CollageQuickElement) { type.Base<Lumiva::ViewModels::Landing::LandingQuickElement>(); }
