/*
 * Offers a fixed table of canvas sizes and hands the picked one to the editor as a single record.
 * Loading rebuilds the list at once, without waiting for anything. A pick packs the item's width
 * and height into one size setting and sends it through ExplorerHandOff; no photo is involved, so
 * unlike the effect and collage explorers this one keeps no source file.
 */
#include "catalogues/explorers/CanvasExplorerViewModel.h"

#include <string>
#include <vector>

#include "catalogues/explorers/ExplorerHandOff.h"
#include "editor/document/CanvasSize.h"
#include "editor/document/ResourceContext.h"
#include "editor/document/ResourceSettings.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"

namespace Lumiva::ViewModels::ItemsExplorers {

void CanvasExplorerViewModel::IsItemsVisible(bool value) { SetProperty(isItemsVisible_, value, "IsItemsVisible"); }
void CanvasExplorerViewModel::CanvasItems(ItemList value) { SetProperty(canvasItems_, std::move(value), "CanvasItems"); }

CanvasExplorerViewModel::Task CanvasExplorerViewModel::InternalLoadAsync() {
  InitCanvas();
  return Platform::Threading::TaskFactory::CompletedTask();
}

void CanvasExplorerViewModel::InitCanvas() {
  // The name identifies a preset and the title is its caption; several presets share 1080 × 1080,
  // so the size alone does not tell them apart.
  const struct {
    const char* name;
    const char* title;
    float width;
    float height;
  } presets[] = {
      {"InstagramSquare", "Instagram Post", 1080, 1080},    {"InstagramPortrait", "Instagram Story", 1080, 1920},
      {"FBSquare", "Facebook Post", 1080, 1080},            {"FBLandscape", "Facebook Cover", 1700, 630},
      {"TwitterSquare", "Twitter Post", 1080, 1080},        {"TwitterLandscape", "Twitter Cover", 1500, 500},
      {"YoutubeSquare", "Youtube Post", 1080, 1080},        {"YoutubeLandscape", "Youtube Cover", 2560, 1440},
      {"PinterestSquare", "Pinterest Post", 1080, 1080},    {"PinterestPortrait", "Pinterest Story", 1000, 2100},
      {"PinterestRect", "Pinterest Profile", 1000, 1500},
  };
  auto items = std::make_shared<ItemList::element_type>();
  for (const auto& preset : presets) {
    auto item = std::make_shared<LumivaPro::Explorers::Item>();
    item->Name = preset.name;
    item->Title = preset.title;
    item->Width = preset.width;
    item->Height = preset.height;
    items->Add(std::move(item));
  }
  CanvasItems(std::move(items));
}

// A missing item comes back as a failed task instead of a throw, so the caller meets the error
// where it awaits.
CanvasExplorerViewModel::Task CanvasExplorerViewModel::OnCanvasItemSelected(ItemPtr item) {
  if (!item) return Platform::Threading::TaskFactory::FromException<void>(
      std::make_exception_ptr(Platform::Runtime::ArgumentNullException("item")));
  using EditorStartedContext::Contexts::ResourceSettings;
  // Filled by hand, not by NewRecord, which would also set an opacity of 100; this record carries
  // no file and its settings hold the size alone.
  auto record = std::make_shared<EditorStartedContext::ResourceItems::ResourceContext>();
  record->Type = LumivaPro::Editor::ToolKind::CanvasToolModel;
  record->ResourceItemType = LumivaPro::Editor::ResourceItemType::Canvas;
  record->ResourceInitialSettings = std::make_shared<ResourceSettings>();
  // Both numbers travel as one value: picking "YoutubeLandscape" stores a CanvasSize of 2560 by
  // 1440 under the Size key.
  record->ResourceInitialSettings->Item(std::string(ResourceSettings::Size),
                                        Platform::Runtime::Value(LumivaPro::Editor::CanvasSize(item->Width, item->Height)));
  std::vector<ExplorerHandOff::Record> records;
  records.push_back(std::move(record));
  // This is no coroutine: the handler's own task is returned, or a completed one when no handler
  // is set.
  return ExplorerHandOff::HandOver(ItemSelectedHandler, std::move(records));
}

}  // namespace Lumiva::ViewModels::ItemsExplorers

PLATFORM_TYPE(Lumiva::ViewModels::ItemsExplorers::CanvasExplorerViewModel) {
  type.Base<LumivaPro::Explorers::ItemExplorerViewModelBase>();
}
