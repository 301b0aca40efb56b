/*
 * Keeps a chooser page's selection and turns chosen items into local files. AddToCollection stores
 * the selection and derives IsEnable from the count limits, while GetVFile works on the items
 * passed to it, not on the stored selection. It first maps each item to an address or to none,
 * then walks the list once, sending those with an address through GetPhotoFile.
 */
#include "start/chooser/ChooserItemViewModel.h"

#include <utility>

#include "network/records/PhotosContentBase.h"
#include "platform/net/Uri.h"
#include "platform/runtime/Ascii.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"
#include "shell/recents/RecentItemType.h"
#include "start/ResourceDownloader.h"

namespace Lumiva::ViewModels {

using Platform::Runtime::Value;
using Platform::Threading::Task;
using PhotoRecord = LumivaPro::Network::PhotosContentBase;

ChooserItemViewModel::ChooserItemViewModel(std::shared_ptr<Services::ICommonServices> commonServices)
    : ViewModelBase(std::move(commonServices)) {}

ChooserItemViewModel::~ChooserItemViewModel() = default;

void ChooserItemViewModel::AddToCollection(const std::shared_ptr<const ItemList>& items) {
  if (!items) throw Platform::Runtime::ArgumentNullException("collection");
  AddToCollection(items->Items());
}

void ChooserItemViewModel::AddToCollection(const std::vector<Value>& items) {
  SelectedCollection(std::make_shared<ItemList>(items));
  const auto count = static_cast<std::int64_t>(items.size());
  // With the default limits of 1 and 1, one item enables and none or two do not. The limits are
  // read only here, so set them before the selection; changing them later leaves IsEnable as it
  // was.
  IsEnable(MinFixedCount() <= count && count <= FixedCount());
}

namespace {
// The address a selected item downloads from; none for a device file.
std::optional<std::string> ChooserItemAddress(const Value& item) {
  if (item.Is<std::shared_ptr<IO::VFile>>()) return std::nullopt;
  // nullopt is reserved for device files. A record without a PhotoUrl still gets an address, so
  // GetPhotoFile judges it and the loop never takes it for a file.
  if (item.Is<std::shared_ptr<PhotoRecord>>()) return item.As<std::shared_ptr<PhotoRecord>>()->PhotoUrl().value_or("");
  if (const auto* text = item.TryGet<std::string>()) return *text;
  throw Platform::Runtime::ArgumentException("A chooser item of kind " + item.TypeName() + " has no photo to fetch.",
                                             "collection");
}
}  // namespace

Task<std::shared_ptr<ChooserItemViewModel::FileList>> ChooserItemViewModel::GetVFile(std::vector<Value> items) {
  // Every kind is checked before the first download, so a bad item costs no traffic.
  std::vector<std::optional<std::string>> addresses;
  addresses.reserve(items.size());
  for (const Value& item : items) addresses.push_back(ChooserItemAddress(item));
  // The local pointer keeps one downloader for the whole run, even if PhotoDownloader sets another
  // between two downloads.
  auto downloader = photoDownloader_ ? photoDownloader_ : AppManager::ResourceDownloader::Instance();
  auto files = std::make_shared<FileList>();
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (!addresses[i]) {
      auto file = items[i].As<std::shared_ptr<IO::VFile>>();
      file->Type(AppManager::Recents::ToString(AppManager::Recents::RecentItemType::Photo));
      files->Add(std::move(file));
      continue;
    }
    files->Add(co_await GetPhotoFile(*addresses[i], downloader));
  }
  co_return files;
}

Task<ChooserItemViewModel::File> ChooserItemViewModel::GetPhotoFile(std::string url) {
  return GetPhotoFile(std::move(url), AppManager::ResourceDownloader::Instance());
}

Task<ChooserItemViewModel::File> ChooserItemViewModel::GetPhotoFile(
    std::string url, std::shared_ptr<AppManager::GeneralDownloader> downloader) {
  const auto uri = Platform::Net::Uri::TryCreate(url);
  // The scheme is lowered so that "HTTPS" passes; text that does not parse as an address leaves it
  // empty and is refused below.
  const std::string scheme = uri ? Platform::Runtime::Ascii::ToLower(uri->Scheme()) : std::string();
  if (scheme != "http" && scheme != "https")
    throw Platform::Runtime::ArgumentException("Only http and https photo addresses are fetched.", "url");
  auto file = co_await downloader->GetObjectAsync(url, {});
  // The address serves as identity, so the recents recognise the same photo when it is downloaded
  // again.
  file->SystemId(url);
  file->Type(AppManager::Recents::ToString(AppManager::Recents::RecentItemType::Photo));
  co_return file;
}

// Empties the collection in place, so whoever shares it sees it empty too; IsEnable keeps its
// value.
void ChooserItemViewModel::Dispose() {
  if (selectedCollection_) selectedCollection_->Clear();
}

}  // namespace Lumiva::ViewModels

// Each name equals the one its setter reports on change, so keep the two in step when renaming a
// property.
PLATFORM_TYPE(Lumiva::ViewModels::ChooserItemViewModel) {
  using M = Lumiva::ViewModels::ChooserItemViewModel;
  type.Base<Lumiva::ViewModelBase>();
  type.Property("VisualState", &M::VisualState, &M::VisualState);
  type.Property("FixedCount", &M::FixedCount, &M::FixedCount);
  type.Property("MinFixedCount", &M::MinFixedCount, &M::MinFixedCount);
  type.Property("Filter", &M::Filter, &M::Filter);
  type.Property("ItemSize", &M::ItemSize, &M::ItemSize);
  type.Property("IsEnable", &M::IsEnable, &M::IsEnable);
  type.Property("SelectedCollection", &M::SelectedCollection, &M::SelectedCollection);
  type.Property("IsLoading", &M::IsLoading, &M::IsLoading);
}
