#pragma once

#include <memory>

#include "foundation/net/FileDownloader.h"
#include "start/GeneralDownloader.h"

namespace Lumiva::AppManager {

// The application's downloader of catalogue resources (stickers, photos, fonts, pens, effects),
// with its own disk cache in the local folder.
class ResourceDownloader : public GeneralDownloader {
 public:
  static constexpr const char* CacheFolder = "ResourceDownloaderLM";
  static constexpr std::int32_t MaxItemCount = 50;

  // Loads the cache's index from the folder first, so that files downloaded in earlier runs are
  // served again and the index is held to MaxItemCount; lookups wait for that load.
  ResourceDownloader();

  // The shared downloader, registered as the request layer's general downloader while none is.
  static std::shared_ptr<ResourceDownloader> Instance();

  std::shared_ptr<IO::DiskCache> Disk() const override { return disk_; }
  std::shared_ptr<FileNode> Node() const override { return node_; }

 private:
  std::shared_ptr<IO::DiskCache> disk_;
  std::shared_ptr<Net::FileDownloader> downloader_;
  std::shared_ptr<FileNode> node_;
  // Never fails; the cache's keyed operations wait for it.
  Platform::Threading::Task<void> loaded_;
};

}  // namespace Lumiva::AppManager
