/*
 * Checks, lists and downloads shop packages, with its state split between the folder tree and one
 * current downloader. DownloadPackage checks the package, waits for its turn, removes the marker,
 * sets up a downloader, fetches the items one after another and writes the marker last.
 * GetCachedPackagesNames finds those markers, and GetPackages uses the result to flag the
 * backend's list. GetShopCachedItemById waits for the same turns. A mutex guards the downloader
 * together with its type and id, and is not held while a coroutine is suspended.
 */
#include "catalogues/shop/ShopManager.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/runtime/Ascii.h"
#include "platform/runtime/Exceptions.h"
#include "platform/storage/ApplicationData.h"
#include "platform/storage/AtomicFile.h"

namespace Lumiva::AppManager {

using Platform::Runtime::ArgumentException;
using Platform::Threading::CancellationToken;
using Platform::Threading::Task;

namespace {

// Type "fonts" and id "a1" give "shopresourcesLM/fonts/a1" below the local folder. Both names must
// have passed CheckFolderNames, since ".." or a separator would lead out of that folder.
std::filesystem::path PackageFolder(const std::string& type, const std::string& packageId) {
  return Platform::Storage::ApplicationData::LocalFolderPath() / ShopManager::shopFolderName / type / packageId;
}

}  // namespace

bool ShopManager::IsUsableName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would count as below 0x20;
    // the cast keeps names with such letters usable.
    const auto byte = static_cast<unsigned char>(c);
    return c == '\\' || c == '/' || c == ':' || byte < 0x20 || byte == 0x7f;
  });
}

bool ShopManager::IsWebAddress(std::string_view text) {
  using Platform::Runtime::Ascii::StartsWithIgnoreCase;
  return (StartsWithIgnoreCase(text, "http://") && text.size() > 7) ||
         (StartsWithIgnoreCase(text, "https://") && text.size() > 8);
}

void ShopManager::CheckFolderNames(std::string_view type, std::string_view packageId) {
  if (!IsUsableName(packageId) || !IsUsableName(type)) {
    throw ArgumentException("The shop package's id or type cannot name a folder.");
  }
}

void ShopManager::CheckItem(const Item& item) {
  if (!item || item->Id().value_or("").empty()) throw ArgumentException("A shop item has no id.");
  if (!IsWebAddress(item->Url().value_or(""))) throw ArgumentException("A shop item's address is not a web address.");
  const auto preview = item->PreviewUrl().value_or("");
  if (!preview.empty() && !IsWebAddress(preview)) {
    throw ArgumentException("A shop item's preview address is not a web address.");
  }
}

void ShopManager::CheckPackage(const ShopPackageModel& package, std::string_view type) {
  CheckFolderNames(type, package.ShopItemUid().value_or(""));
  const auto& items = package.Items();
  // 500 items pass, 501 do not, and the count is tested before any item is looked at. A package
  // without a list passes.
  if (items && items->Count() > MaxPackageItems) throw ArgumentException("The shop package holds too many items.");
  if (!items) return;
  for (const auto& item : *items) CheckItem(item);
}

std::shared_ptr<ShopDownloader> ShopManager::Downloader() const {
  std::lock_guard lock(mutex_);
  return downloader_;
}

void ShopManager::Downloader(std::shared_ptr<ShopDownloader> downloader, std::string type, std::string packageId) {
  // All three fields change under one lock, so a reader that holds it cannot pair a downloader
  // with another package's type or id.
  std::lock_guard lock(mutex_);
  downloader_ = std::move(downloader);
  downloaderType_ = std::move(type);
  downloaderPackage_ = std::move(packageId);
}

void ShopManager::InitShopDownloader(const std::string& packageId, const std::string& toolType) {
  // The type comes first here but second in this method's own parameters; both are strings, so the
  // compiler would not notice a swap.
  CheckFolderNames(toolType, packageId);
  const std::string folder = toolType + "/" + packageId + "/";
  Downloader(std::make_shared<ShopDownloader>(folder + shopResource, folder + shopIconResource), toolType, packageId);
}

Task<ShopManager::PackageList> ShopManager::GetAllPackagesByType(std::string typeName) {
  return ShopDataModelLoader::Instance()->CurrentTypePackages(std::move(typeName));
}

Task<ShopManager::PackageList> ShopManager::GetPackages(std::string typeName, std::string type) {
  // Keeps the manager alive while the coroutine is suspended; the manager must therefore be owned
  // by a shared_ptr.
  auto self = std::static_pointer_cast<ShopManager>(shared_from_this());
  auto packages = co_await ShopDataModelLoader::Instance()->CurrentTypePackages(typeName);
  if (!packages) packages = std::make_shared<PackageList::element_type>();
  auto names = co_await self->GetCachedPackagesNames(type);
  for (const auto& package : *packages) {
    if (!package || !package->ShopItemUid()) continue;
    // Flags are only ever cleared here, so a package without a marker keeps the value it came
    // with, true by default.
    if (std::find(names.begin(), names.end(), *package->ShopItemUid()) != names.end()) package->IsNotInstalled(false);
  }
  co_return packages;
}

Task<std::vector<std::string>> ShopManager::GetCachedPackagesNames(std::string type) {
  std::vector<std::string> names;
  if (!IsUsableName(type)) return Task<>::FromResult(std::move(names));
  std::error_code error;
  const auto folder = Platform::Storage::ApplicationData::LocalFolderPath() / shopFolderName / type;
  // A folder that cannot be opened sets the error and ends the loop at once. A successful
  // increment clears the error, so a failed test of one entry skips just that entry.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (!it->is_directory(error) || error) continue;
    if (std::filesystem::is_regular_file(it->path() / CompletionMarker, error)) {
      names.push_back(it->path().filename().string());
    }
  }
  return Task<>::FromResult(std::move(names));
}

Task<bool> ShopManager::DownloadPackage(Package package, std::string toolType) {
  if (!package || !package->Items() || package->Items()->Count() == 0) co_return false;
  CheckPackage(*package, toolType);
  auto self = std::static_pointer_cast<ShopManager>(shared_from_this());
  auto myTurn = self->turns_->WaitAsync();
  co_await myTurn;
  // Taken only after the wait has ended. Its destructor gives the turn back on every way out, also
  // when an item throws.
  const Platform::Threading::SemaphorePermit turn(self->turns_);
  const std::string packageId = *package->ShopItemUid();
  const auto marker = PackageFolder(toolType, packageId) / CompletionMarker;
  std::error_code ignored;
  // Installed again only once this download is complete.
  std::filesystem::remove(marker, ignored);
  self->InitShopDownloader(packageId, toolType);
  auto downloader = self->Downloader();
  // PeekObject finds the items of an earlier attempt only once the caches have loaded their
  // folders.
  co_await downloader->Loaded();
  // A copy: the list may change while the items download.
  const std::vector<Item> items(package->Items()->begin(), package->Items()->end());
  // Calls the helper that takes no turn: GetShopCachedItemById would wait here for the single
  // permit this operation already holds.
  for (const auto& item : items) co_await DownloadItemWith(downloader, item);
  // Reached only when no item threw, so the marker vouches for the whole list.
  Platform::Storage::AtomicFile::Write(marker, std::string_view(), 0644);
  co_return true;
}

Task<void> ShopManager::DownloadPackageByType(Package package, std::string toolType) {
  auto self = std::static_pointer_cast<ShopManager>(shared_from_this());
  const bool downloaded = co_await self->DownloadPackage(package, std::move(toolType));
  package->IsNotInstalled(!downloaded);
}

Task<ShopManager::File> ShopManager::DownloadPackageItem(Item item) {
  auto downloader = Downloader();
  if (!downloader) {
    return Task<>::FromException<File>(std::make_exception_ptr(
        Platform::Runtime::InvalidOperationException("No shop package downloader is set up.")));
  }
  return DownloadItemWith(std::move(downloader), std::move(item));
}

Task<ShopManager::File> ShopManager::DownloadItemWith(std::shared_ptr<ShopDownloader> downloader, Item item) {
  const std::string id = item->Id().value_or("");
  const std::string url = item->Url().value_or("");
  const std::string preview = item->PreviewUrl().value_or("");
  // An item of an earlier attempt is kept under its id: reused, not fetched again.
  auto file = downloader->Disk()->PeekObject(id);
  // An item without a preview counts as having its icon. With the file cached but the preview
  // missing, only the preview is fetched.
  const bool haveIcon = preview.empty() || downloader->IconDisk()->PeekObject(id);
  if (file && haveIcon) co_return file;
  if (!file) {
    file = co_await downloader->GetObjectAsync(url, CancellationToken());
    // Moves the entry from its address to the item's id, the key PeekObject is asked for on the
    // next attempt.
    co_await downloader->Disk()->UpdateMetaFile(url, id, file);
  }
  if (!haveIcon) {
    auto icon = co_await downloader->GetObjectIconAsync(preview, CancellationToken());
    co_await downloader->IconDisk()->UpdateMetaFile(preview, id, icon);
  }
  co_return co_await downloader->Disk()->GetObjectAsync(id, CancellationToken());
}

Task<ShopManager::File> ShopManager::GetShopCachedItemById(Item item, std::string type, std::string packageId) {
  CheckFolderNames(type, packageId);
  CheckItem(item);
  auto self = std::static_pointer_cast<ShopManager>(shared_from_this());
  auto myTurn = self->turns_->WaitAsync();
  co_await myTurn;
  const Platform::Threading::SemaphorePermit turn(self->turns_);
  std::shared_ptr<ShopDownloader> downloader;
  {
    // The inner scope frees the mutex before InitShopDownloader, which locks it again through
    // Downloader and would otherwise deadlock.
    std::lock_guard lock(self->mutex_);
    // Both must match: the same id under another type has a different folder, and so other caches.
    if (self->downloader_ && self->downloaderType_ == type && self->downloaderPackage_ == packageId) {
      downloader = self->downloader_;
    }
  }
  if (!downloader) {
    self->InitShopDownloader(packageId, type);
    downloader = self->Downloader();
  }
  co_await downloader->Loaded();
  // CheckItem has already refused an item without an id, hence the plain dereference.
  if (auto file = co_await downloader->Disk()->GetObjectAsync(*item->Id(), CancellationToken())) co_return file;
  co_return co_await DownloadItemWith(downloader, item);
}

}  // namespace Lumiva::AppManager
