/*
 * Fills the mask explorer with packaged masks, shop packages and recent masks, and turns a pick
 * into a group of mask layers for the editor. Setting SelectedItem starts the flow: SelectAsync
 * chooses the path by the item's type, and ExplorerHandOff runs it and clears the selection
 * afterwards. A catalogue mask has its layers fetched one by one and noted in the recents, while a
 * single file or a recent item becomes one layer with fixed settings. The paths for picked items
 * end in the same hand-over to ItemSelectedHandler.
 */
#include "catalogues/explorers/MaskExplorerViewModel.h"

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "catalogues/explorers/ExplorerHandOff.h"
#include "editor/document/LoadingScope.h"
#include "editor/document/ResourceContext.h"
#include "editor/document/ResourceSettings.h"
#include "editor/workspace/IShopPackageSource.h"
#include "foundation/io/VFile.h"
#include "network/requests/IGeneralDownloader.h"
#include "platform/json/ObservableCollectionCodec.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"
#include "shell/JsonResourcesReader.h"
#include "shell/LogManager.h"
#include "shell/recents/IRecentItems.h"

namespace Lumiva::ViewModels::ItemsExplorers {

using AppManager::Recents::IRecentItems;
using AppManager::Recents::RecentItemData;
using AppManager::Recents::RecentItemType;
using Editor::Categories::Category;
using Editor::Categories::Detail;
using Editor::Categories::IPackageSupport;
using EditorStartedContext::Contexts::ResourceSettings;

namespace {

// One mask layer's record, with its stretch and blend mode.
ExplorerHandOff::Record MaskLayerRecord(std::shared_ptr<IO::VFile> file, const Platform::Security::Guid& group,
                                        std::string stretch, std::string blending) {
  // The group id comes from the caller, so that the layers of one mask can share it; stretch and
  // blending are passed on as given, even when empty.
  auto record = std::make_shared<EditorStartedContext::ResourceItems::ResourceContext>();
  record->ItemVFile = std::move(file);
  record->Type = LumivaPro::Editor::ToolKind::MaskToolModel;
  record->ResourceGroupId = group;
  record->ResourceItemType = LumivaPro::Editor::ResourceItemType::Mask;
  record->ResourceInitialSettings = std::make_shared<ResourceSettings>();
  record->ResourceInitialSettings->Item(std::string(ResourceSettings::Stretch), Platform::Runtime::Value(std::move(stretch)));
  record->ResourceInitialSettings->Item(std::string(ResourceSettings::BlendingMode),
                                        Platform::Runtime::Value(std::move(blending)));
  record->ResourceInitialSettings->Item(std::string(ResourceSettings::Opacity), Platform::Runtime::Value(std::int32_t{100}));
  return record;
}

// The packaged catalogue's layers are package pictures; the others come through the shared
// downloader, which fetches only http and https addresses.
Platform::Threading::Task<std::shared_ptr<IO::VFile>> MaskLayerFileAsync(std::string url) {
  // The downloader is asked for only after this test, so packaged masks work even when none is
  // registered.
  if (url.starts_with(IO::VFile::PackagePrefix)) co_return std::make_shared<IO::VFile>(std::move(url));
  auto downloader = LumivaPro::Network::IGeneralDownloader::Shared();
  if (!downloader) throw Platform::Runtime::InvalidOperationException("No downloader is registered.");
  auto download = downloader->GetObjectAsync(std::move(url), {});
  co_return co_await download;
}

void LogMaskShopFailure(std::exception_ptr failure) { LumivaPro::Managers::LogManager::LogError(std::move(failure)); }

}  // namespace

std::shared_ptr<MaskExplorerViewModel> MaskExplorerViewModel::Self() {
  return std::static_pointer_cast<MaskExplorerViewModel>(shared_from_this());
}

void MaskExplorerViewModel::MaskCategory(Packages value) { SetProperty(maskCategory_, std::move(value), "MaskCategory"); }
void MaskExplorerViewModel::RecentlyUsedItems(Recents value) {
  SetProperty(recentlyUsedItems_, std::move(value), "RecentlyUsedItems");
}
void MaskExplorerViewModel::GroupId(Platform::Security::Guid value) { SetProperty(groupId_, value, "GroupId"); }

// Null only clears the selection. That matters because the click flow ends by setting null here,
// which must not start another flow.
void MaskExplorerViewModel::SelectedItem(std::shared_ptr<Platform::Runtime::Object> value) {
  SetProperty(selectedItem_, value, "SelectedItem");
  if (value) MaskSelected(std::move(value));
}

MaskExplorerViewModel::Task MaskExplorerViewModel::LoadItems() {
  auto self = Self();
  using CategoryList = Category::ListOf<std::shared_ptr<Category>>;
  auto read = LumivaPro::Common::JsonResourcesReader::ReadFromFileAsync<CategoryList>(
      "ms-appx:///Assets/jsons/Categories/Mask.json");
  // An unreadable catalogue was logged by the reader and gives no categories.
  auto packaged = co_await read;
  // The packaged categories come first and the shop's packages after them; an unreadable catalogue
  // simply leaves the first part out.
  auto list = std::make_shared<Platform::Runtime::ObservableCollection<std::shared_ptr<IPackageSupport>>>();
  if (packaged) {
    for (const auto& category : packaged->Items()) list->Add(category);
  }
  // The shop's packages are an addition: the packaged masks and the recents show without them.
  Lumiva::AppManager::IShopPackageSource::Packages packages;
  if (auto shop = Lumiva::AppManager::IShopPackageSource::Current()) {
    // The catch covers only the shop's request. After a failure, packages is still empty and
    // loading goes on.
    try {
      auto ask = shop->GetPackages("masks", "Mask");
      packages = co_await ask;
    } catch (...) {
      LogMaskShopFailure(std::current_exception());
    }
  } else {
    // No shop is handled like a failing one: the exception is made only for the log and is not
    // thrown.
    LogMaskShopFailure(std::make_exception_ptr(
        Platform::Runtime::InvalidOperationException("No shop is registered: the mask packages are not listed.")));
  }
  for (auto& package : packages) list->Add(std::move(package));
  // The categories are published, in pages of PackagesPageSize, before the recents are read, so a
  // slow recents store does not hold them back.
  self->MaskCategory(std::make_shared<Packages::element_type>(list, PackagesPageSize));
  auto recents = self->ShowRecentMasks();
  co_await recents;
}

// Builds a new collection and publishes it once it is full, so the view never sees a half-filled
// list. Without a recents store it publishes an empty collection, not null.
MaskExplorerViewModel::Task MaskExplorerViewModel::ShowRecentMasks() {
  auto self = Self();
  auto recents = std::make_shared<Recents::element_type>();
  if (auto store = IRecentItems::Current()) {
    auto listing = store->GetRecent(RecentItemType::Mask);
    auto items = co_await listing;
    for (auto& item : items) recents->Add(std::move(item));
  }
  self->RecentlyUsedItems(std::move(recents));
}

void MaskExplorerViewModel::MaskSelected(std::shared_ptr<Platform::Runtime::Object> item) {
  auto self = Self();
  // The callback holds the explorer by shared_ptr, so it can still clear the selection if the pick
  // outlasts the other owners.
  std::function<void()> clear = [self] { self->SelectedItem(nullptr); };
  ExplorerHandOff::RunClickFlow(self->SelectAsync(std::move(item)), std::move(clear));
}

// The explorer's lists hold different types, so the item's dynamic type selects the path. Null or
// any other type completes at once with nothing handed over, and the click flow still clears the
// selection.
MaskExplorerViewModel::Task MaskExplorerViewModel::SelectAsync(std::shared_ptr<Platform::Runtime::Object> item) {
  if (auto mask = std::dynamic_pointer_cast<Detail>(item)) return OnSelectedMaskAsync(std::move(mask));
  if (auto file = std::dynamic_pointer_cast<IO::VFile>(item)) return CreateGroupResource(std::move(file));
  if (auto recent = std::dynamic_pointer_cast<RecentItemData>(item)) return OnRecentMaskItemSelected(std::move(recent));
  return Platform::Threading::TaskFactory::CompletedTask();
}

MaskExplorerViewModel::Task MaskExplorerViewModel::OnSelectedMaskAsync(std::shared_ptr<Detail> mask) {
  auto self = Self();
  LumivaPro::Editor::LoadingScope loading;
  // A second pick may start while this one downloads: the layers keep this pick's group.
  const auto group = Platform::Security::Guid::NewGuid();
  // The property shows the group of the latest pick, whereas the records below take the local
  // value, which a later pick cannot change.
  self->GroupId(group);
  std::vector<ExplorerHandOff::Record> records;
  std::vector<std::shared_ptr<Detail>> layers;
  // The layers are copied before the first download, so a change to the mask's collection during a
  // wait does not disturb the loop.
  if (mask->items) layers = mask->items->Items();
  for (const auto& layer : layers) {
    const std::string url = layer ? layer->resource_url.value_or("") : std::string();
    // A mask is handed over whole or not at all: a layer without an address or a file ends the
    // pick, and the records gathered so far are dropped.
    if (url.empty()) {
      ExplorerHandOff::LogNoFile("a mask layer has no address");
      co_return;
    }
    auto fetch = MaskLayerFileAsync(url);
    auto file = co_await fetch;
    if (!file) {
      ExplorerHandOff::LogNoFile("a mask layer's download gave no file");
      co_return;
    }
    // Type and id are set before the file goes to the recents store, so the store receives a file
    // already marked as a mask and identified by its address.
    file->Type(std::string("Mask"));
    file->SystemId(url);
    records.push_back(MaskLayerRecord(file, group, layer->stretch.value_or(""), layer->blending.value_or("")));
    if (auto store = IRecentItems::Current()) {
      auto adding = store->AddToRecent(file, nullptr);
      co_await adding;
    }
  }
  // Read again after the last layer was added, so the list includes this pick's layers before the
  // editor gets the group.
  auto recents = self->ShowRecentMasks();
  co_await recents;
  auto handOver = ExplorerHandOff::HandOver(self->ItemSelectedHandler, std::move(records));
  co_await handOver;
}

// Fetches the file behind a recent entry and continues as for a directly picked file. With no
// store, or when the store gives no file, the pick is logged and ends.
MaskExplorerViewModel::Task MaskExplorerViewModel::OnRecentMaskItemSelected(std::shared_ptr<RecentItemData> item) {
  auto self = Self();
  auto store = IRecentItems::Current();
  // Not a conditional around the co_await: GCC 12 frees its result while it is still in use.
  IRecentItems::File file;
  if (store) {
    auto detail = store->GetRecentDetail(std::move(item), {});
    file = co_await detail;
  }
  if (!file) {
    ExplorerHandOff::LogNoFile("the recent mask's file is gone");
    co_return;
  }
  auto handOver = self->CreateGroupResource(std::move(file));
  co_await handOver;
}

// A lone file brings no layer settings of its own, unlike a catalogue layer, so it gets "Fill" and
// "Screen". It forms a group of one under a new id, which is not written to the GroupId property.
MaskExplorerViewModel::Task MaskExplorerViewModel::CreateGroupResource(std::shared_ptr<IO::VFile> file) {
  std::vector<ExplorerHandOff::Record> records;
  records.push_back(MaskLayerRecord(std::move(file), Platform::Security::Guid::NewGuid(), "Fill", "Screen"));
  return ExplorerHandOff::HandOver(ItemSelectedHandler, std::move(records));
}

}  // namespace Lumiva::ViewModels::ItemsExplorers

PLATFORM_TYPE(Lumiva::ViewModels::ItemsExplorers::MaskExplorerViewModel) {
  type.Base<LumivaPro::Explorers::ItemExplorerViewModelBase>();
}
