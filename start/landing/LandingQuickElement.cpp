/*
 * Carries the chosen photos of a quick tile to a quick context that opens on the tile's own tool.
 * SetUpContext takes the photos from the content, reduces and measures the first, then calls the
 * virtual Init, so a derived tile can replace the layer building alone. The default Init pairs
 * photos with resourcesType_ by position. NewResource and QuickContextOf are the helpers that
 * stamp the tile's ToolType on layers and context.
 */
#include "start/landing/LandingQuickElement.h"

#include <string>
#include <utility>

#include "editor/document/ResourceSettings.h"
#include "editor/workspace/QuickContext.h"
#include "foundation/io/VFile.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"
#include "shell/LogManager.h"
#include "shell/services/ImageService.h"

namespace Lumiva::ViewModels::Landing {

using LumivaPro::Editor::ResourceItemType;
using EditorStartedContext::Contexts::ResourceSettings;
using LumivaPro::EditorStartedContext::Contexts::QuickContext;
using LumivaPro::EditorStartedContext::Contexts::StartResourceContext;

LandingQuickElement::LandingQuickElement(std::shared_ptr<Services::ICommonServices> commonServices)
    : LandingToolsViewModelBase(std::move(commonServices)) {}

LandingQuickElement::~LandingQuickElement() = default;

// The virtual ToolType() ties each layer to the derived tile's tool, so callers pass only the
// kind.
LandingQuickElement::Resource LandingQuickElement::NewResource(std::optional<std::string> title,
                                                               std::shared_ptr<IO::VFile> file,
                                                               ResourceItemType kind) const {
  return MakeResource(std::move(title), std::move(file), kind, ToolType());
}

LandingQuickElement::Context LandingQuickElement::QuickContextOf(std::uint32_t width, std::uint32_t height,
                                                                 std::vector<Resource> resources) const {
  auto frame = std::make_shared<StartResourceContext>();
  frame->Width = static_cast<float>(width);
  frame->Height = static_cast<float>(height);
  frame->Items = std::move(resources);
  auto context = std::make_shared<QuickContext>(std::move(frame));
  context->SelectedToolType(ToolType());
  context->StartType(LumivaPro::EditorStartedContext::Contexts::StartType::Quick);
  return context;
}

// Uses the first photo alone and a fixed layer kind, whatever resourcesType_ holds; further photos
// are ignored.
LandingQuickElement::Context LandingQuickElement::SingleStaticPhoto(std::uint32_t width, std::uint32_t height,
                                                                    const std::shared_ptr<FileList>& photos) const {
  auto photo = NewResource(LocalizedText("gen_photos"), FirstPhoto(photos), ResourceItemType::StaticPhoto);
  photo->ResourceInitialSettings->Item(ResourceSettings::Opacity, std::int32_t{100});
  return QuickContextOf(width, height, {std::move(photo)});
}

LandingQuickElement::ContextTask LandingQuickElement::SetUpContext(Platform::Runtime::Value content) {
  auto photos = PhotosOf(content);
  if (!photos || photos->Size() == 0) co_return nullptr;
  // Keeps the tile alive across the awaits below, whoever else lets go of it.
  auto self = std::static_pointer_cast<LandingQuickElement>(shared_from_this());
  const auto first = photos->Items().front();
  auto reducing = Services::ImageService::ResizeBigImageTo4k(first);
  co_await reducing;
  // Measuring follows the reduction, so the frame takes the size the photo has by then.
  auto measuring = MeasurePhoto(first);
  const PixelSize size = co_await measuring;
  auto building = self->Init(size.Width, size.Height, photos);
  co_return co_await building;
}

// Gives photo i the kind at index i. With a background kind and an overlay kind, photo 1 becomes a
// titled layer at opacity 100, photo 2 an overlay, and a third photo is never reached. With a
// single plain kind, a second photo makes the whole start give no context, and the layer already
// built is dropped.
LandingQuickElement::ContextTask LandingQuickElement::Init(std::uint32_t width, std::uint32_t height,
                                                           std::shared_ptr<FileList> photos) {
  if (!photos) throw Platform::Runtime::ArgumentNullException("photos");
  const std::vector<std::shared_ptr<IO::VFile>> inOrder = photos->Items();
  std::vector<Resource> resources;
  for (std::size_t i = 0; i < inOrder.size(); ++i) {
    if (i >= resourcesType_.size()) {
      // Only an overlay ends the list early; a photo without a kind of its own is no start.
      LumivaPro::Managers::LogManager::LogError(std::make_exception_ptr(Platform::Runtime::ArgumentOutOfRangeException(
          "photos", "The tile has no layer kind for photo " + std::to_string(i + 1) + ".")));
      co_return nullptr;
    }
    const ResourceItemType kind = resourcesType_[i];
    if (kind == ResourceItemType::ColorExposureOverlay || kind == ResourceItemType::DoubleExposureOverlay) {
      auto overlay = NewResource(std::nullopt, inOrder[i], kind);
      // An overlay made here carries neither title nor initial settings, so code that reads its
      // settings must allow for null. The derived double exposure tile builds its own overlay with
      // settings instead.
      overlay->ResourceInitialSettings = nullptr;
      resources.push_back(std::move(overlay));
      // The overlay closes the stack, which also keeps later photos from reaching the missing-kind
      // error above.
      break;
    }
    auto resource = NewResource(GroupTitle(), inOrder[i], kind);
    resource->ResourceInitialSettings->Item(ResourceSettings::Opacity, std::int32_t{100});
    resources.push_back(std::move(resource));
  }
  co_return QuickContextOf(width, height, std::move(resources));
}

}  // namespace Lumiva::ViewModels::Landing

PLATFORM_TYPE(Lumiva::ViewModels::Landing::LandingQuickElement) {
  type.Base<Lumiva::ViewModels::Landing::LandingToolsViewModelBase>();
}
