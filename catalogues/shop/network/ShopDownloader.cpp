/*
 * Serves shop objects through one shared chain of a disk cache backed by a downloader.
 * GetObjectAsync uses the whole chain and turns a missing file into a failure, while
 * GetFromCacheAsync asks the disk cache alone, where null is an ordinary answer.
 */
#include "catalogues/shop/network/ShopDownloader.h"

#include "catalogues/shop/ShopDownloader.h"

namespace Lumiva::Network::Shop {

using Platform::Threading::CancellationToken;
using Platform::Threading::Task;

ShopDownloader::ShopDownloader()
    : disk_(std::make_shared<IO::DiskCache>(CacheFolder, MaxItemCount)),
      downloader_(std::make_shared<Net::FileDownloader>()),
      node_(std::make_shared<FileNode>(disk_)) {
  node_->SecondaryReadSource(downloader_);
  loaded_ = disk_->Init();
}

std::shared_ptr<ShopDownloader> ShopDownloader::Instance() {
  static const auto instance = std::make_shared<ShopDownloader>();
  return instance;
}

Task<ShopDownloader::File> ShopDownloader::GetObjectAsync(std::string key, CancellationToken token) {
  return AppManager::ShopDownloader::ReadThrough(node_, std::move(key), std::move(token));
}

Task<ShopDownloader::File> ShopDownloader::GetFromCacheAsync(std::string key) {
  return FromCache(disk_, loaded_, std::move(key));
}

// Works on its own copies of the cache pointer and the task, so it needs nothing from the object
// after suspending.
Task<ShopDownloader::File> ShopDownloader::FromCache(std::shared_ptr<IO::DiskCache> disk, Task<void> loaded,
                                                     std::string key) {
  co_await loaded.ConfigureAwait(false);
  co_return co_await disk->GetObjectAsync(key, CancellationToken()).ConfigureAwait(false);
}

}  // namespace Lumiva::Network::Shop
