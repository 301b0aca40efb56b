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
  static const std::shared_ptr<ResourceDownloader> instance = [] {
    auto created = std::make_shared<ResourceDownloader>();
    IGeneralDownloader::Shared(created);
    return created;
  }();
  return instance;
}

}  // namespace Lumiva::AppManager
