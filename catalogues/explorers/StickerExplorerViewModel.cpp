/*
 * Fills the sticker panel and turns a click into a record for the editor. Loading publishes the
 * recents, then one list with the Discover category ahead of the shop packages. The chip and
 * search setters replace the children of that same Discover category, which loading creates and
 * Dispose drops. Setting a selection starts a click flow chosen by the item's runtime type, and
 * the flows that obtain a file meet in CreateGroupResource. A downloaded sticker also enters the
 * recents once it has been handed over.
 */
#include "catalogues/explorers/StickerExplorerViewModel.h"

#include <cstdint>
#include <exception>
#include <vector>

#include "catalogues/IncrementalLoadingCollectionV2.h"
#include "catalogues/explorers/ExplorerHandOff.h"
#include "editor/document/DxHelper.h"
#include "editor/document/LoadingScope.h"
#include "editor/document/ResourceSettings.h"
#include "editor/workspace/IShopPackageSource.h"
#include "foundation/io/VFile.h"
#include "network/accounts/TandemSettings.h"
#include "network/paging/PagingRequestController.h"
#include "network/requests/IServerSettings.h"
#include "network/requests/LumivaRequestUrlConstructor.h"
#include "platform/runtime/TypeBuilder.h"
#include "shell/LogManager.h"
#include "shell/recents/IRecentItems.h"
#include "strings/AppResources.h"

namespace Lumiva::ViewModels::ItemsExplorers {

using Editor::Categories::Category;
using Editor::Categories::IPackageSupport;
using EditorStartedContext::Contexts::ResourceSettings;
using LumivaPro::Network::StickerItemModel;
using Platform::Runtime::ObservableCollection;
using AppManager::Recents::IRecentItems;
using AppManager::Recents::RecentItemData;
using AppManager::Recents::RecentItemType;

namespace {
// Serves as the chip's text and as the marker OnHashTagRequested compares with, so both uses must
// share this constant.
constexpr const char kAllChip[] = "All";
}  // namespace

// Coroutines keep the result in a local, so the view model outlives their suspensions. The object
// must already be owned by a shared_ptr.
std::shared_ptr<StickerExplorerViewModel> StickerExplorerViewModel::Self() {
  return std::static_pointer_cast<StickerExplorerViewModel>(shared_from_this());
}

void StickerExplorerViewModel::RecentlyUsedItems(Recents value) {
  SetProperty(recentlyUsedItems_, std::move(value), "RecentlyUsedItems");
}

void StickerExplorerViewModel::StickerCategory(Packages value) {
  SetProperty(stickerCategory_, std::move(value), "StickerCategory");
}

void StickerExplorerViewModel::SelectedItem(std::shared_ptr<Platform::Runtime::Object> value) {
  SetProperty(selectedItem_, value, "SelectedItem");
  // Null starts nothing. This ends the cycle, because StickerSelected finishes by setting null
  // through this same setter.
  if (value) StickerSelected(std::move(value));
}

void StickerExplorerViewModel::SearchText(std::string value) {
  SetProperty(searchText_, std::move(value), "SearchText");
  OnSearchRequested();
}

void StickerExplorerViewModel::SelectedHashtag(std::string value) {
  SetProperty(selectedHashtag_, std::move(value), "SelectedHashtag");
  OnHashTagRequested();
}

StickerExplorerViewModel::Task StickerExplorerViewModel::InternalLoadAsync() { return GetStickersCategory(); }

StickerExplorerViewModel::Task StickerExplorerViewModel::GetStickersCategory() {
  auto self = Self();
  co_await self->UpdateRecentSticker();
  auto list = std::make_shared<ObservableCollection<std::shared_ptr<IPackageSupport>>>();
  // The field and the list share one object, so a later chip or search changes the category that
  // is on show.
  self->discover_ = self->GetDiscoverCategory();
  list->Add(self->discover_);
  Lumiva::AppManager::IShopPackageSource::Packages packages;
  if (auto shop = Lumiva::AppManager::IShopPackageSource::Current()) {
    // The shop's packages are an addition: Discover and the recents show without them.
    try {
      packages = co_await shop->GetPackages("stickers", "Sticker");
    } catch (...) {
      LumivaPro::Managers::LogManager::LogError(std::current_exception());
    }
  }
  // With no shop or a failed request this loop adds nothing and Discover stands alone. With 23
  // packages the list holds 24 entries, Discover at index 0.
  for (auto& package : packages) list->Add(std::move(package));
  self->StickerCategory(std::make_shared<Packages::element_type>(list, PackagesPageSize));
}

StickerExplorerViewModel::Task StickerExplorerViewModel::UpdateRecentSticker() {
  auto self = Self();
  // A fresh collection is built on each call and published whole. Without a store the property
  // becomes an empty list, not null.
  auto recents = std::make_shared<ObservableCollection<std::shared_ptr<RecentItemData>>>();
  if (auto store = IRecentItems::Current()) {
    auto items = co_await store->GetRecent(RecentItemType::Sticker);
    for (auto& item : items) recents->Add(std::move(item));
  }
  self->RecentlyUsedItems(std::move(recents));
}

std::shared_ptr<Category> StickerExplorerViewModel::GetDiscoverCategory() {
  auto category = std::make_shared<Category>();
  auto name = LocalizeRes::Resources::AppResources::GetString("win_discover");
  category->name = name ? std::string(*name) : std::string("Discover");
  category->IconPath = "KDiscoverSticker";
  category->category("Discover");
  category->SearchItemBlock(true);
  auto chips = std::make_shared<ObservableCollection<std::string>>();
  if (auto settings = LumivaPro::Network::IServerSettings::CurrentOrNone()) {
    // Each read reshuffles, so the tags are read once.
    auto tags = settings->ShuffledPopularTags();
    // Stops at the end of the tags or at ChipCount, whichever comes first: 4 tags give 4 chips, 9
    // tags give 6. Missing tags end the loop at once.
    for (std::size_t i = 0; tags && i < tags->Count() && i < static_cast<std::size_t>(ChipCount); ++i)
      chips->Add((*tags)[i]);
  }
  category->StickerHashtags(chips);
  category->Children(GetDiscoverStickers());
  // Inserted after the loop so that it takes none of the ChipCount places; six tags make seven
  // chips. It acts on the collection already given to the category.
  chips->Insert(0, kAllChip);
  // Written directly, since the setter would also run a search, on a reload even against the
  // previous category still in discover_. The notification is therefore raised by hand.
  selectedHashtag_ = kAllChip;
  NotifyPropertyChanged("SelectedHashtag");
  category->CurrentHashTag(std::string(kAllChip));
  return category;
}

StickerExplorerViewModel::Stickers StickerExplorerViewModel::GetDiscoverStickers(std::string query) {
  using LumivaPro::Network::LumivaRequestUrlConstructor;
  auto controller =
      std::make_shared<LumivaPro::Network::PagingRequestController>(&LumivaRequestUrlConstructor::GetSearchCardsUrl);
  controller->ExtraHeaderProperty({"platform", "windows"});
  controller->RequestProperties(std::make_shared<LumivaPro::Network::RequestPropertyMap>(
      LumivaPro::Network::RequestPropertyMap{{"repeat_value", "3"}, {"q", std::move(query)}}));
  controller->PageSizeKey = LumivaRequestUrlConstructor::LumivaPhotoPageSizeKey;
  controller->OffsetKey = LumivaRequestUrlConstructor::LumivaPhotoOffsetKey;
  return std::make_shared<LumivaPro::Catalogues::IncrementalLoadingCollectionV2<StickerItemModel>>(
      std::move(controller), DiscoverPageSize);
}

void StickerExplorerViewModel::OnHashTagRequested() {
  if (!discover_) return;
  discover_->CurrentHashTag(selectedHashtag_);
  // The first chip is a label and not a search term, so it becomes an empty query, the same one
  // the first load uses. Other chips are searched by their own text.
  discover_->Children(GetDiscoverStickers(selectedHashtag_ == kAllChip ? std::string() : selectedHashtag_));
  // Chip and text replace each other: a chip empties the category's text, and a text search puts
  // its chip back to the first one.
  discover_->SearchText(std::string());
}

void StickerExplorerViewModel::OnSearchRequested() {
  if (!discover_) return;
  discover_->Children(GetDiscoverStickers(searchText_));
  discover_->CurrentHashTag(std::string(kAllChip));
}

Platform::Threading::FireAndForget StickerExplorerViewModel::StickerSelected(
    std::shared_ptr<Platform::Runtime::Object> item) {
  auto self = Self();
  std::exception_ptr failure;
  try {
    co_await self->SelectAsync(std::move(item));
  } catch (...) {
    // Held back so that the selection is cleared before the failure leaves the coroutine.
    failure = std::current_exception();
  }
  self->SelectedItem(nullptr);
  if (failure) std::rethrow_exception(failure);
}

// Returns the chosen flow's task directly, so its failure reaches StickerSelected. The casts are
// tried in order; a file needs no download and goes straight to the hand-off, and an unknown type
// completes without doing anything.
StickerExplorerViewModel::Task StickerExplorerViewModel::SelectAsync(std::shared_ptr<Platform::Runtime::Object> item) {
  if (auto recent = std::dynamic_pointer_cast<RecentItemData>(item)) return OnRecentStickerItemSelected(std::move(recent));
  if (auto sticker = std::dynamic_pointer_cast<StickerItemModel>(item)) return OnStickerItemSelected(std::move(sticker));
  if (auto file = std::dynamic_pointer_cast<IO::VFile>(item)) return CreateGroupResource(std::move(file));
  return Platform::Threading::TaskFactory::CompletedTask();
}

StickerExplorerViewModel::Task StickerExplorerViewModel::OnStickerItemSelected(std::shared_ptr<StickerItemModel> item) {
  auto self = Self();
  LumivaPro::Editor::LoadingScope loading;
  // A missing address becomes an empty string, so one test covers both cases.
  const std::string url = item->ResourceUrl().value_or("");
  if (url.empty()) {
    ExplorerHandOff::LogNoFile("the sticker has no address");
    co_return;
  }
  auto downloading = ExplorerHandOff::Download(url, "the sticker");
  auto file = co_await downloading;
  if (!file) co_return;
  // The converter logs its own failure.
  if (item->IsSvg()) file = co_await Services::Drawing::DxHelper::ConvertSvgToPng(std::move(file));
  if (!file) co_return;
  // Set after the conversion, which may have replaced the file; set earlier, the address and type
  // would be put on the SVG instead of the file handed over.
  file->SystemId(url);
  file->Type(std::string("Sticker"));
  // Passed as a copy because the recents need the file afterwards. If the hand-off throws, the
  // sticker is not recorded.
  co_await self->CreateGroupResource(file);
  if (auto store = IRecentItems::Current()) {
    co_await store->AddToRecent(file, nullptr);
    // Read again only after the store has finished adding, and published as a new list.
    co_await self->UpdateRecentSticker();
  }
}

// Gets its file through the recent entry and, unlike a newly downloaded sticker, does not add it
// to the recents again.
StickerExplorerViewModel::Task StickerExplorerViewModel::OnRecentStickerItemSelected(std::shared_ptr<RecentItemData> item) {
  auto self = Self();
  LumivaPro::Editor::LoadingScope loading;
  auto reading = ExplorerHandOff::RecentFile(std::move(item), "sticker");
  auto file = co_await reading;
  if (!file) co_return;
  co_await self->CreateGroupResource(std::move(file));
}

StickerExplorerViewModel::Task StickerExplorerViewModel::CreateGroupResource(std::shared_ptr<IO::VFile> file) {
  auto record = ExplorerHandOff::NewRecord(std::move(file), LumivaPro::Editor::ToolKind::StickerToolModel,
                                           LumivaPro::Editor::ResourceItemType::Sticker);
  // Must come before the record is moved into the vector, which leaves this pointer null.
  record->ResourceInitialSettings->Item(std::string(ResourceSettings::StrokeColor),
                                        Platform::Runtime::Value(std::string("#ffffff")));
  std::vector<ExplorerHandOff::Record> records;
  records.push_back(std::move(record));
  return ExplorerHandOff::HandOver(ItemSelectedHandler, std::move(records));
}

// With discover_ gone, later chip and search sets return early. The package list is null if
// loading never got as far as publishing it.
void StickerExplorerViewModel::Dispose() {
  discover_.reset();
  if (stickerCategory_) stickerCategory_->Clear();
}

}  // namespace Lumiva::ViewModels::ItemsExplorers

PLATFORM_TYPE(Lumiva::ViewModels::ItemsExplorers::StickerExplorerViewModel) {
  type.Base<LumivaPro::Explorers::ItemExplorerViewModelBase>();
}
