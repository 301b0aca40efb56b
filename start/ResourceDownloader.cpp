#include "start/ResourceDownloader.h"

namespace Lumiva::AppManager {

ResourceDownloader::ResourceDownloader()
    : disk_(std::make_shared<IO::DiskCache>(CacheFolder, MaxItemCount)),
      downloader_(std::make_shared<Net::FileDownloader>()),
      node_(std::make_shared<FileNode>(disk_)) {
  node_->SecondaryReadSource(downloader_);
  loaded_ = disk_->Init();
}

std::shared_ptr<ResourceDownloader> ResourceDownloader::Instance() {
  static const auto instance = std::make_shared<ResourceDownloader>();
  // Registered whenever no downloader is, so that a registration taken back (as tests do) comes
  // back with the next use; a downloader registered by someone else stays.
  if (!IGeneralDownloader::Shared()) IGeneralDownloader::Shared(instance);
  return instance;
}

}  // namespace Lumiva::AppManager
