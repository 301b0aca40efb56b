/*
 * Carries the work the start tiles share, from what a tile shows to the context its input becomes.
 * A derived constructor calls ShowAs and, if the tile opens a chooser, CreateChooser.
 * CreateContext later takes the input: a photo list is checked against the tile's limits and added
 * to the recents, anything else skips both steps, and then the derived SetUpContext builds the
 * context. The static helpers make resources and measure photos for that last step.
 */
#include "start/landing/LandingToolsViewModelBase.h"

#include <string>
#include <utility>
#include <vector>

#include "editor/document/ResourceSettings.h"
#include "foundation/LumivaConst.h"
#include "foundation/io/VFile.h"
#include "platform/runtime/CheckedTruncate.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/security/Guid.h"
#include "shell/LogManager.h"
#include "start/RecentItemsManager.h"
#include "start/chooser/ImageChooserViewModel.h"
#include "strings/LocalizedStrings.h"

namespace Lumiva::ViewModels::Landing {

// The empty info makes LandingItemInfo non-null even before ShowAs runs.
LandingToolsViewModelBase::LandingToolsViewModelBase(std::shared_ptr<Services::ICommonServices> commonServices)
    : ViewModelBase(std::move(commonServices)),
      landingItemInfo_(std::make_shared<Models::Landing::LandingElementModelInfo>()) {}

LandingToolsViewModelBase::~LandingToolsViewModelBase() = default;

// The limits are read once, at this call. Called from a constructor, the virtual getters resolve
// to the class being constructed, so overrides in classes derived from it are not seen.
void LandingToolsViewModelBase::CreateChooser(std::optional<std::string> filter) {
  chooserItemExplorer_ = std::make_shared<ImageChooserViewModel>(CommonServices(), SelectedPhotosMinCount(),
                                                                 SelectedPhotosMaxCount(), std::move(filter));
}

// The info is filled before the setter publishes it, so one change covers title and thumbnail
// together.
void LandingToolsViewModelBase::ShowAs(std::string title, std::string thumbnail) {
  auto info = std::make_shared<Models::Landing::LandingElementModelInfo>();
  info->Title(std::move(title));
  info->Thumbnail(std::move(thumbnail));
  LandingItemInfo(std::move(info));
}

// A key without a text is returned itself, so a missing "win_canvas" shows as win_canvas.
std::string LandingToolsViewModelBase::LocalizedText(std::string_view key) {
  return LocalizeRes::LocalizedStrings::GetLocalizedResourceByKey(key).value_or(std::string(key));
}

LandingToolsViewModelBase::Resource LandingToolsViewModelBase::MakeResource(std::optional<std::string> title,
                                                                           std::shared_ptr<IO::VFile> file,
                                                                           LumivaPro::Editor::ResourceItemType kind,
                                                                           LumivaPro::Editor::ToolKind tool) {
  auto resource = std::make_shared<EditorStartedContext::ResourceItems::ResourceContext>();
  resource->LayerItemTitle = std::move(title);
  resource->ItemVFile = std::move(file);
  resource->ResourceItemType = kind;
  resource->Type = tool;
  // A fresh id and a fresh bag per call keep two resources of one photo apart: settings written to
  // one do not reach the other.
  resource->ResourceGroupId = Platform::Security::Guid::NewGuid();
  resource->ResourceInitialSettings = std::make_shared<EditorStartedContext::Contexts::ResourceSettings>();
  return resource;
}

LandingToolsViewModelBase::Resource LandingToolsViewModelBase::BoardResource(std::uint32_t width, std::uint32_t height) {
  auto board = MakeResource(LocalizedText("win_canvas"), LumivaConst::GetCanvasFileUri(width, height),
                            LumivaPro::Editor::ResourceItemType::Canvas, LumivaPro::Editor::ToolKind::CanvasToolModel);
  board->ResourceInitialSettings->Item("Stretch", std::string("UniformToFill"));
  return board;
}

std::shared_ptr<IO::VFile> LandingToolsViewModelBase::FirstPhoto(const std::shared_ptr<FileList>& photos) {
  if (!photos || photos->Size() == 0) throw Platform::Runtime::ArgumentException("The tile needs a photo.", "photos");
  return photos->Items().front();
}

Platform::Threading::Task<LandingToolsViewModelBase::PixelSize> LandingToolsViewModelBase::MeasurePhoto(
    std::shared_ptr<IO::VFile> photo) {
  if (!photo) throw Platform::Runtime::ArgumentNullException("photo");
  auto measuring = photo->GetSize();
  const auto size = co_await measuring;
  using Platform::Runtime::CheckedTruncate;
  using Platform::Runtime::TruncatedArgument;
  co_return PixelSize{CheckedTruncate<std::uint32_t>(size.Width, TruncatedArgument{"width"}),
                      CheckedTruncate<std::uint32_t>(size.Height, TruncatedArgument{"height"})};
}

std::shared_ptr<LandingToolsViewModelBase::FileList> LandingToolsViewModelBase::PhotosOf(
    const Platform::Runtime::Value& item) {
  // A held null list also comes out as null, so CreateContext treats it as no photo list.
  if (!item.Is<std::shared_ptr<FileList>>()) return nullptr;
  return item.As<std::shared_ptr<FileList>>();
}

LandingToolsViewModelBase::ContextTask LandingToolsViewModelBase::CreateContext(Platform::Runtime::Value item) {
  // Keeps the tile alive while the coroutine is suspended; shared_from_this needs a tile already
  // owned by a shared_ptr.
  auto self = std::static_pointer_cast<LandingToolsViewModelBase>(shared_from_this());
  if (auto photos = PhotosOf(item)) {
    // Widened to a signed type to compare with the signed limits. With the default limits of 1 and
    // 1, counts of 0 and 2 are both refused.
    const auto count = static_cast<std::int64_t>(photos->Size());
    if (count < self->SelectedPhotosMinCount() || count > self->SelectedPhotosMaxCount()) {
      LumivaPro::Managers::LogManager::LogError(std::make_exception_ptr(Platform::Runtime::ArgumentOutOfRangeException(
          "item", "The tile takes " + std::to_string(self->SelectedPhotosMinCount()) + " to " +
                      std::to_string(self->SelectedPhotosMaxCount()) + " photos, not " + std::to_string(count) + ".")));
      co_return nullptr;
    }
    auto adding = self->AddPhotosToRecent(photos);
    co_await adding;
  }
  auto setUp = self->SetUpContext(std::move(item));
  co_return co_await setUp;
}

Platform::Threading::Task<void> LandingToolsViewModelBase::AddPhotosToRecent(std::shared_ptr<FileList> files) {
  const auto recents = AppManager::Recents::RecentItemsManager::Instance();
  if (!recents) throw Platform::Runtime::InvalidOperationException("The recents are not open yet.");
  // A copy, so that a list changed while an addition is awaited cannot invalidate the loop.
  const std::vector<std::shared_ptr<IO::VFile>> inOrder = files->Items();
  for (const auto& file : inOrder) {
    // If one addition fails, the photos before it are already in the recents and the later ones
    // are not tried.
    auto adding = recents->AddToRecent(file, nullptr);
    co_await adding;
  }
}

}  // namespace Lumiva::ViewModels::Landing

PLATFORM_TYPE(Lumiva::ViewModels::Landing::LandingToolsViewModelBase) {
  using M = Lumiva::ViewModels::Landing::LandingToolsViewModelBase;
  type.Base<Lumiva::ViewModelBase>();
  type.Property("LandingItemInfo", &M::LandingItemInfo, &M::LandingItemInfo);
  // Registered with a getter only, since CreateChooser is what sets it.
  type.Property("ChooserItemExplorer", &M::ChooserItemExplorer);
}
