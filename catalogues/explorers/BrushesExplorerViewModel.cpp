/*
 * Fills the brush picker and turns a choice in it into a brush layer for the editor. The
 * categories come from the server settings and from two packaged JSON files, and are published
 * together as one list. A chosen stamp, the built-in eraser stamp or a request for an empty layer
 * becomes a single record that goes to ItemSelectedHandler through ExplorerHandOff. The two
 * stamped routes share HandOverStamp, which adds starting settings and shows loading meanwhile;
 * the empty layer skips both.
 */
#include "catalogues/explorers/BrushesExplorerViewModel.h"

#include <cstdint>
#include <string>
#include <vector>

#include "catalogues/explorers/ExplorerHandOff.h"
#include "editor/document/LoadingScope.h"
#include "editor/document/ResourceContext.h"
#include "editor/document/ResourceSettings.h"
#include "network/accounts/TandemSettings.h"
#include "network/records/SettingsRecords.h"
#include "network/requests/IServerSettings.h"
#include "platform/json/ObservableCollectionCodec.h"
#include "platform/runtime/TypeBuilder.h"
#include "shell/JsonResourcesReader.h"
#include "strings/AppResources.h"

namespace Lumiva::ViewModels::ItemsExplorers {

using Editor::Categories::Category;
using EditorStartedContext::Contexts::ResourceSettings;
using LumivaPro::Network::Stamp;

namespace {

using StampList = Category::ListOf<std::shared_ptr<Stamp>>;

// The name is looked up in the string resources and falls back to `fallback` when the lookup finds
// nothing. `category` is stored as given, so it stays the same in every language.
std::shared_ptr<Category> BrushCategoryOf(const char* nameKey, const char* fallback, const char* iconPath,
                                          const char* category, StampList stamps) {
  auto result = std::make_shared<Category>();
  auto name = LocalizeRes::Resources::AppResources::GetString(nameKey);
  result->name = name ? std::string(*name) : std::string(fallback);
  result->title(std::string());
  result->icon_url(std::string());
  result->IconPath = iconPath;
  result->category(std::string(category));
  result->Stamps = std::move(stamps);
  return result;
}

// The category of a packaged brush file; none when the file cannot be read, an empty one for "[]".
// `name` is also the category's fallback name.
Platform::Threading::Task<std::shared_ptr<Category>> PackagedBrushes(const char* file, const char* nameKey, const char* name,
                                                                    const char* iconPath) {
  // The strings are used again after the read resumes, but the coroutine keeps only their
  // pointers. Callers must pass text that outlives the task, as the literals in GetColorBrushes
  // and GetDotted do.
  auto read = LumivaPro::Common::JsonResourcesReader::ReadFromFileAsync<StampList>(
      std::string("ms-appx:///Assets/jsons/Categories/") + file);
  auto stamps = co_await read;
  if (!stamps) co_return nullptr;
  co_return BrushCategoryOf(nameKey, name, iconPath, name, std::move(stamps));
}

// A brush layer's record: the tool, a new group, and `stamp` when there is one.
ExplorerHandOff::Record BrushLayerRecord(std::shared_ptr<Stamp> stamp) {
  auto record = std::make_shared<EditorStartedContext::ResourceItems::ResourceContext>();
  record->Stamp = std::move(stamp);
  record->Type = LumivaPro::Editor::ToolKind::BrushesToolModel;
  // A new id for each record, so choosing the same stamp twice gives two groups rather than one
  // shared by both layers.
  record->ResourceGroupId = Platform::Security::Guid::NewGuid();
  record->ResourceItemType = LumivaPro::Editor::ResourceItemType::Brushes;
  return record;
}

// The starting settings of a stamped brush layer, integers all, in this order.
std::shared_ptr<ResourceSettings> StampedLayerSettings() {
  // Built anew on each call, so changing one layer's settings object leaves those of other layers
  // alone.
  auto settings = std::make_shared<ResourceSettings>();
  settings->Item(std::string(ResourceSettings::BrushSize), Platform::Runtime::Value(std::int32_t{20}));
  settings->Item(std::string(ResourceSettings::BrushSpacing), Platform::Runtime::Value(std::int32_t{100}));
  settings->Item(std::string(ResourceSettings::BrushAngle), Platform::Runtime::Value(std::int32_t{100}));
  settings->Item(std::string(ResourceSettings::Opacity), Platform::Runtime::Value(std::int32_t{100}));
  return settings;
}

}  // namespace

// Works only while a shared_ptr owns the explorer; otherwise shared_from_this throws. The
// coroutines hold the result in a local to keep the explorer alive while they are suspended.
std::shared_ptr<BrushesExplorerViewModel> BrushesExplorerViewModel::Self() {
  return std::static_pointer_cast<BrushesExplorerViewModel>(shared_from_this());
}

void BrushesExplorerViewModel::BrushesCategory(CategoryList value) {
  SetProperty(brushesCategory_, std::move(value), "BrushesCategory");
}

// The sources are read one after another: the dotted file is not opened until the drawing file is
// done. The property keeps its old list until the last line, so a view never sees a half-filled
// one.
BrushesExplorerViewModel::Task BrushesExplorerViewModel::GetBrushesCategoriesAsync() {
  auto self = Self();
  auto artistic = GetArtisticCategory();
  auto readDrawing = GetColorBrushes();
  auto drawing = co_await readDrawing;
  auto readDotted = GetDotted();
  auto dotted = co_await readDotted;
  auto categories = std::make_shared<CategoryList::element_type>();
  for (auto& category : {artistic, drawing, dotted}) {
    // A source that gave nothing is left out and the others keep their order: without server
    // settings, the list is drawing, then dotted. A file holding "[]" still adds its category,
    // with no stamps in it.
    if (category && category->Stamps) categories->Add(category);
  }
  self->BrushesCategory(std::move(categories));
}

// Needs no await, as it reads settings already in memory. Each link of the chain may be missing,
// and is tested before the next is followed; any gap means no artistic category.
BrushesExplorerViewModel::CategoryPtr BrushesExplorerViewModel::GetArtisticCategory() {
  const auto settings = LumivaPro::Network::IServerSettings::CurrentOrNone();
  if (!settings || !settings->editor_quick_brushes_stamps || !settings->editor_quick_brushes_stamps->stamps) return nullptr;
  auto category =
      BrushCategoryOf("win_artistic", "Artistic", "PStickerBrush", "Artistic", settings->editor_quick_brushes_stamps->stamps);
  // Set for this category alone; the packaged ones keep the default.
  category->SearchItemBlock(true);
  return category;
}

Platform::Threading::Task<BrushesExplorerViewModel::CategoryPtr> BrushesExplorerViewModel::GetColorBrushes() {
  return PackagedBrushes("ColorBrushes.json", "win_drawing", "Drawing", "PDrawingBrush");
}

Platform::Threading::Task<BrushesExplorerViewModel::CategoryPtr> BrushesExplorerViewModel::GetDotted() {
  return PackagedBrushes("DottedBrushes.json", "win_dotted", "Dotted", "PDottedBrush");
}

BrushesExplorerViewModel::Task BrushesExplorerViewModel::OnBrushItemSelected(StampPtr stamp) {
  // The view clears its lists just before switching to the eraser: a layer for that would be a
  // stray one. An empty layer is AddNewLayer's.
  if (!stamp) return Platform::Threading::TaskFactory::CompletedTask();
  return HandOverStamp(std::move(stamp));
}

// Unlike HandOverStamp, this leaves both the stamp and the initial settings of the record unset.
BrushesExplorerViewModel::Task BrushesExplorerViewModel::AddNewLayer() {
  std::vector<ExplorerHandOff::Record> records;
  records.push_back(BrushLayerRecord(nullptr));
  return ExplorerHandOff::HandOver(ItemSelectedHandler, std::move(records));
}

// Takes the same path as a chosen stamp, so the record still names the brushes tool and a brush
// layer. What sets it apart is the stamp's own BrushCategory.
BrushesExplorerViewModel::Task BrushesExplorerViewModel::EraseBrush() { return HandOverStamp(EraserStamp()); }

BrushesExplorerViewModel::Task BrushesExplorerViewModel::HandOverStamp(StampPtr stamp) {
  auto self = Self();
  // Lives in the coroutine's frame, so it lasts until the hand-over has finished or thrown, not
  // just until the first suspension.
  LumivaPro::Editor::LoadingScope loading;
  auto record = BrushLayerRecord(std::move(stamp));
  record->ResourceInitialSettings = StampedLayerSettings();
  std::vector<ExplorerHandOff::Record> records;
  records.push_back(std::move(record));
  auto handOver = ExplorerHandOff::HandOver(self->ItemSelectedHandler, std::move(records));
  co_await handOver;
}

BrushesExplorerViewModel::StampPtr BrushesExplorerViewModel::EraserStamp() {
  // Set member by member: ThumbUrl's setter would make it an artistic brush.
  auto stamp = std::make_shared<Stamp>();
  // Separate from the layer's starting settings: an eraser record carries Size 30 here and
  // BrushSize 20 in its ResourceInitialSettings.
  stamp->Size = 30.0;
  stamp->Opacity = 44.5;
  stamp->SizeJitter = 0;
  stamp->Angle = 225.0;
  stamp->AngleJitter = 0;
  stamp->Scatter = 0;
  stamp->Spacing = 2.0;
  stamp->ShapeResource = "texture_1";
  stamp->BrushCategory = LumivaPro::Network::BrushCategory::BrushesErase;
  return stamp;
}

}  // namespace Lumiva::ViewModels::ItemsExplorers

// Declares the explorer to the reflection system with its base class and lists no members of its
// own.
PLATFORM_TYPE(Lumiva::ViewModels::ItemsExplorers::BrushesExplorerViewModel) {
  type.Base<LumivaPro::Explorers::ItemExplorerViewModelBase>();
}
