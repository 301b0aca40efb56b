/*
 * Builds the plain editor's start context: a canvas of the first photo's size with the chosen
 * photos added after it as separate layers. SetUpContext passes every photo through the 4K
 * reduction, measures the first and hands its size to Init, which fills the frame and wraps it in
 * a context. The title counter belongs to the tile and so outlives a single start.
 */
#include "start/landing/LandingDefaultElement.h"

#include <string>
#include <utility>
#include <vector>

#include "editor/document/ResourceSettings.h"
#include "editor/workspace/DefaultContext.h"
#include "editor/workspace/StartResourceContext.h"
#include "foundation/io/VFile.h"
#include "platform/runtime/TypeBuilder.h"
#include "shell/services/ImageService.h"

namespace Lumiva::ViewModels::Landing {

using EditorStartedContext::Contexts::ResourceSettings;
using LumivaPro::Editor::ResourceItemType;
using LumivaPro::Editor::ToolKind;

LandingDefaultElement::LandingDefaultElement(std::shared_ptr<Services::ICommonServices> commonServices)
    : LandingToolsViewModelBase(std::move(commonServices)) {
  ShowAs("Editor", "TIconEditor");
  CreateChooser(std::string());
}

LandingDefaultElement::~LandingDefaultElement() = default;

LandingDefaultElement::ContextTask LandingDefaultElement::SetUpContext(Platform::Runtime::Value content) {
  auto photos = PhotosOf(content);
  if (!photos || photos->Size() == 0) co_return nullptr;
  // The coroutine may outlast the caller's hold on the tile, so its frame keeps a reference of its
  // own; this needs a tile owned by a shared_ptr.
  auto self = std::static_pointer_cast<LandingDefaultElement>(shared_from_this());
  const std::vector<std::shared_ptr<IO::VFile>> inOrder = photos->Items();
  for (const auto& photo : inOrder) {
    auto reducing = Services::ImageService::ResizeBigImageTo4k(photo);
    co_await reducing;
  }
  // Measured after the reductions, so that the canvas takes the size the first photo has by then.
  auto measuring = MeasurePhoto(inOrder.front());
  const PixelSize size = co_await measuring;
  auto context = self->Init(size.Width, size.Height, photos);
  context->StartType(LumivaPro::EditorStartedContext::Contexts::StartType::Default);
  co_return context;
}

LandingDefaultElement::Context LandingDefaultElement::Init(std::uint32_t width, std::uint32_t height,
                                                           const std::shared_ptr<FileList>& photos) {
  const auto firstPhoto = FirstPhoto(photos);
  auto frame = std::make_shared<LumivaPro::EditorStartedContext::Contexts::StartResourceContext>();
  frame->Height = static_cast<float>(height);
  frame->Width = static_cast<float>(width);
  // The list must exist before a reference to it is taken.
  frame->Items.emplace();
  auto& items = *frame->Items;

  items.push_back(BoardResource(width, height));

  const std::string photosTitle = LocalizedText("gen_photos");
  const std::vector<std::shared_ptr<IO::VFile>> inOrder = photos->Items();
  auto first = MakeResource(photosTitle + " 1", firstPhoto, ResourceItemType::Photo, ToolKind::PhotoToolModel);
  first->ResourceInitialSettings->Item("Stretch", std::string("Uniform"));
  first->ResourceInitialSettings->Item(ResourceSettings::Opacity, std::int32_t{100});
  items.push_back(std::move(first));

  // The context is made while the frame holds only the canvas and the first photo; the further
  // photos join the frame's list afterwards through `items`.
  auto context = std::make_shared<LumivaPro::EditorStartedContext::Contexts::DefaultContext>(frame);
  for (std::size_t i = 1; i < inOrder.size(); ++i) {
    // The counter starts at 1. Three photos are numbered 1, 2 and 3 and leave it at 3; a next
    // start with two photos numbers them 1 and 4.
    ++_photoInde;
    auto further = MakeResource(photosTitle + " " + std::to_string(_photoInde), inOrder[i], ResourceItemType::Photo,
                                ToolKind::PhotoToolModel);
    further->ResourceInitialSettings->Item("Stretch", std::string("Uniform 80"));
    items.push_back(std::move(further));
  }
  return context;
}

}  // namespace Lumiva::ViewModels::Landing

PLATFORM_TYPE(Lumiva::ViewModels::Landing::LandingDefaultElement) {
  type.Base<Lumiva::ViewModels::Landing::LandingToolsViewModelBase>();
}
