#include "catalogues/shop/ShopDownloader.h"

#include "platform/net/WebException.h"

namespace Lumiva::AppManager {

using Platform::Threading::CancellationToken;
using Platform::Threading::Task;

ShopDownloader::ShopDownloader(const std::string& resourcePath, const std::string& iconPath)
    : disk_(std::make_shared<IO::DiskCache>(shopFolderName + resourcePath, MaxItemCount)),
      // One folder (a font package's) has one cache: two would each remove the other's files.
      iconDisk_(iconPath == resourcePath ? disk_ : std::make_shared<IO::DiskCache>(shopFolderName + iconPath, MaxItemCount)),
      downloader_(std::make_shared<Net::FileDownloader>()),
      iconDownloader_(std::make_shared<Net::FileDownloader>()),
      node_(std::make_shared<FileNode>(disk_)),
      iconNode_(std::make_shared<FileNode>(iconDisk_)) {
  // A larger announced length is refused before the body, a larger body cut off; nothing is cached.
  downloader_->MaxFileSize(MaxItemFileSize);
  iconDownloader_->MaxFileSize(MaxPreviewFileSize);
  node_->SecondaryReadSource(downloader_);
  iconNode_->SecondaryReadSource(iconDownloader_);
  diskLoaded_ = disk_->Init();
  iconDiskLoaded_ = iconDisk_ == disk_ ? diskLoaded_ : iconDisk_->Init();
}

Task<void> ShopDownloader::Loaded() const {
  return Task<>::WhenAll(std::vector<Task<void>>{diskLoaded_, iconDiskLoaded_});
}

Task<ShopDownloader::File> ShopDownloader::GetObjectAsync(std::string key, CancellationToken token) {
  return ReadThrough(node_, std::move(key), std::move(token));
}

Task<ShopDownloader::File> ShopDownloader::GetObjectIconAsync(std::string key, CancellationToken token) {
  return ReadThrough(iconNode_, std::move(key), std::move(token));
}

Task<ShopDownloader::File> ShopDownloader::ReadThrough(std::shared_ptr<FileNode> node, std::string key,
                                                       CancellationToken token) {
  // The chain answers every failure with no file; callers need to know the download failed.
  auto file = co_await node->GetObjectAsync(key, token).ConfigureAwait(false);
  token.ThrowIfCancellationRequested();
  if (!file) throw Platform::Net::WebException("The shop file could not be downloaded.");
  co_return file;
}

}  // namespace Lumiva::AppManager
