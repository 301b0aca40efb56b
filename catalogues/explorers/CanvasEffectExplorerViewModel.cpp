/*
 * Fills the face-region tiles and turns a click on a tile, on shuffle or on an earlier result into
 * a one-record group for ItemSelectedHandler. The load takes the photo from StartResource, and
 * region picks depend on it: a pick made before the load finds no photo, logs that and ends. A
 * tile click stores its region first and shuffle sends the stored one again, so both run through
 * the same hand-over. Results come in through AddToRecents and go out later with their own
 * picture, coordinates and scale, without needing the start photo.
 */
#include "catalogues/explorers/CanvasEffectExplorerViewModel.h"

#include <string_view>
#include <utility>

#include "catalogues/explorers/ExplorerHandOff.h"
#include "editor/document/LoadingScope.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/storage/AppConfig.h"
#include "platform/storage/ConfigKeys.h"

namespace Lumiva::ViewModels::ItemsExplorers {

using LumivaPro::Editor::CanvasMatchType;
using LumivaPro::Editor::ResourceItemType;
using LumivaPro::Editor::ToolKind;

namespace {

// The tool reads what it needs from the record's fields; the layer keeps its default settings.
ExplorerHandOff::Record CanvasEffectRecord(std::shared_ptr<IO::VFile> file, ResourceItemType kind) {
  auto record = std::make_shared<EditorStartedContext::ResourceItems::ResourceContext>();
  record->ItemVFile = std::move(file);
  record->Type = ToolKind::CanvasEffectToolModel;
  // Each record gets a fresh group id, so two picks of the same tile are not taken for one group.
  record->ResourceGroupId = Platform::Security::Guid::NewGuid();
  record->ResourceItemType = kind;
  return record;
}

}  // namespace

CanvasEffectExplorerViewModel::CanvasEffectExplorerViewModel() { InitCanvas(); }

// Works only once a shared_ptr owns the explorer, so the constructor must not call it; InitCanvas,
// which the constructor runs, does without it.
std::shared_ptr<CanvasEffectExplorerViewModel> CanvasEffectExplorerViewModel::Self() {
  return std::static_pointer_cast<CanvasEffectExplorerViewModel>(shared_from_this());
}

void CanvasEffectExplorerViewModel::CanvasItems(ItemList value) { SetProperty(canvasItems_, std::move(value), "CanvasItems"); }
void CanvasEffectExplorerViewModel::Recents(ItemList value) { SetProperty(recents_, std::move(value), "Recents"); }

// Replaces both lists, so a second call also empties the results gathered so far.
void CanvasEffectExplorerViewModel::InitCanvas() {
  namespace Keys = Platform::Storage::ConfigKeys;
  // The order of this table is the order of the tiles.
  const struct {
    CanvasMatchType type;
    const char* name;
    std::string_view previewKey;
  } regions[] = {{CanvasMatchType::half_face_left, "Half Face Left", Keys::CdnCanvasEffectHalfFaceLeftPreview},
                 {CanvasMatchType::half_face_right, "Half Face Right", Keys::CdnCanvasEffectHalfFaceRightPreview},
                 {CanvasMatchType::mouth, "Mouth", Keys::CdnCanvasEffectMouthPreview},
                 {CanvasMatchType::eyes, "Eyes", Keys::CdnCanvasEffectEyesPreview},
                 {CanvasMatchType::nose, "Nose", Keys::CdnCanvasEffectNosePreview}};
  const auto config = Platform::Storage::AppConfig::Current();
  auto tiles = std::make_shared<Platform::Runtime::ObservableCollection<std::shared_ptr<Item>>>();
  for (const auto& region : regions) {
    auto tile = std::make_shared<Item>();
    tile->Type = region.type;
    tile->Name = region.name;
    // An address not set in this deployment leaves the tile without a picture.
    const auto preview = config ? config->GetString(region.previewKey) : std::string();
    // The suffix brings its own "?", so the configured address has to be one without a query.
    if (!preview.empty()) tile->Url = preview + "?type=webp&to=min&r=130";
    tiles->Add(std::move(tile));
  }
  // The list is set only when it is full, so the property changes once, with the five tiles in
  // place.
  CanvasItems(std::move(tiles));
  Recents(std::make_shared<Platform::Runtime::ObservableCollection<std::shared_ptr<Item>>>());
}

CanvasEffectExplorerViewModel::Task CanvasEffectExplorerViewModel::InternalLoadAsync() {
  // A start without a static photo leaves this null; the load still succeeds, and the lack shows
  // only at a pick.
  sourceFile_ = ExplorerHandOff::FirstStaticPhoto(StartResource);
  return Platform::Threading::TaskFactory::CompletedTask();
}

void CanvasEffectExplorerViewModel::AddToRecents(std::shared_ptr<IO::VFile> image, std::vector<std::int32_t> coordinates,
                                                 float scale) {
  // The public setter can have stored a null list, so one is made before the first result is
  // added.
  if (!recents_) Recents(std::make_shared<Platform::Runtime::ObservableCollection<std::shared_ptr<Item>>>());
  auto item = std::make_shared<Item>();
  // The path must be read before the next line moves the picture away; in the other order the
  // pointer would be null here and Url would stay empty.
  item->Url = image ? image->FileFullPath() : std::string();
  item->File = std::move(image);
  item->Coords = std::move(coordinates);
  item->Scale = scale;
  recents_->Add(std::move(item));
}

CanvasEffectExplorerViewModel::Task CanvasEffectExplorerViewModel::OnCanvasItemSelected(std::shared_ptr<Item> item) {
  if (!item) return Platform::Threading::TaskFactory::CompletedTask();
  // Stored before the hand-over is tried, so shuffle repeats this region even if the hand-over
  // ends without a photo.
  region_ = item->Type;
  return HandOverRegion();
}

// Before any tile was picked this asks for the left half of the face, the initial value of
// region_.
CanvasEffectExplorerViewModel::Task CanvasEffectExplorerViewModel::OnShuffleClick() { return HandOverRegion(); }

CanvasEffectExplorerViewModel::Task CanvasEffectExplorerViewModel::HandOverRegion() {
  // The coroutine's own reference keeps the explorer alive while the hand-over is awaited, even if
  // the view drops it meanwhile.
  auto self = Self();
  // As a local of the coroutine the scope lasts until the awaited hand-over has finished or
  // thrown, and it ends on the early return too.
  LumivaPro::Editor::LoadingScope loading;
  if (!self->sourceFile_) {
    ExplorerHandOff::LogNoFile("the canvas effect has no start photo");
    co_return;
  }
  auto record = CanvasEffectRecord(self->sourceFile_, ResourceItemType::CanvasEffect);
  record->LayerItemTitle = std::string("Canvas Effect");
  // FontSize carries the region's enum value as a number here, but a result's scale in
  // OnRecentItemSelected; the record's ResourceItemType, CanvasEffect or Sticker, tells the two
  // apart.
  record->FontSize = static_cast<float>(static_cast<std::int32_t>(self->region_));
  std::vector<ExplorerHandOff::Record> records;
  records.push_back(std::move(record));
  co_await ExplorerHandOff::HandOver(self->ItemSelectedHandler, std::move(records));
}

CanvasEffectExplorerViewModel::Task CanvasEffectExplorerViewModel::OnRecentItemSelected(std::shared_ptr<Item> item) {
  auto self = Self();
  LumivaPro::Editor::LoadingScope loading;
  if (!item) co_return;
  // AddToRecents accepts a null picture and still lists the item, so a result can get here without
  // a file.
  if (!item->File) {
    ExplorerHandOff::LogNoFile("the canvas-effect result has no picture");
    co_return;
  }
  auto record = CanvasEffectRecord(item->File, ResourceItemType::Sticker);
  record->EffectVfile = item->File;
  // The coordinates are copied, so the item keeps its own and can be picked again whatever happens
  // to the record's list.
  record->Coordinates = std::make_shared<std::vector<std::int32_t>>(item->Coords);
  record->FontSize = item->Scale;
  record->LayerItemTitle = std::string("Recent");
  record->AdditionalInfo = std::string("recent");
  std::vector<ExplorerHandOff::Record> records;
  records.push_back(std::move(record));
  co_await ExplorerHandOff::HandOver(self->ItemSelectedHandler, std::move(records));
}

}  // namespace Lumiva::ViewModels::ItemsExplorers

PLATFORM_TYPE(Lumiva::ViewModels::ItemsExplorers::CanvasEffectExplorerViewModel) {
  type.Base<LumivaPro::Explorers::ItemExplorerViewModelBase>();
}
