#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/io/DiskCache.h"
#include "foundation/io/Node.h"
#include "foundation/net/FileDownloader.h"
#include "network/requests/IGeneralDownloader.h"
#include "platform/runtime/Object.h"

namespace Lumiva::AppManager {

// The downloader of one shop package: item files and previews each through a read-through chain
// over a disk cache of the package's own (cache first, else a capped download stored there).
class ShopDownloader : public Platform::Runtime::Object, public LumivaPro::Network::IGeneralDownloader {
 public:
  using File = std::shared_ptr<IO::VFile>;
  using FileNode = IO::Node<std::string, File>;

  static constexpr const char* shopFolderName = "shopresourcesLM/";
  static constexpr std::int32_t MaxItemCount = 2147483647;
  static constexpr std::int64_t MaxItemFileSize = 50LL * 1024 * 1024;
  static constexpr std::int64_t MaxPreviewFileSize = 5LL * 1024 * 1024;

  // Paths below "shopresourcesLM/", made of names the shop has checked; equal paths share one
  // cache. The caches start loading their folders at once; see Loaded.
  ShopDownloader(const std::string& resourcePath, const std::string& iconPath);

  std::shared_ptr<IO::DiskCache> Disk() const { return disk_; }
  std::shared_ptr<IO::DiskCache> IconDisk() const { return iconDisk_; }
  std::shared_ptr<FileNode> Node() const { return node_; }
  std::shared_ptr<FileNode> IconNode() const { return iconNode_; }

  // Completes when both caches know the files of earlier runs; never fails.
  Platform::Threading::Task<void> Loaded() const;

  // The item file at `key`; a failed or refused download fails the task with a WebException.
  Platform::Threading::Task<File> GetObjectAsync(std::string key,
                                                 Platform::Threading::CancellationToken token) override;
  // The same for a preview, through the preview chain.
  Platform::Threading::Task<File> GetObjectIconAsync(std::string key, Platform::Threading::CancellationToken token);

  // The file of `key` through `node`, or a WebException when the chain gives none.
  static Platform::Threading::Task<File> ReadThrough(std::shared_ptr<FileNode> node, std::string key,
                                                     Platform::Threading::CancellationToken token);

 private:
  std::shared_ptr<IO::DiskCache> disk_;
  std::shared_ptr<IO::DiskCache> iconDisk_;
  std::shared_ptr<Net::FileDownloader> downloader_;
  std::shared_ptr<Net::FileDownloader> iconDownloader_;
  std::shared_ptr<FileNode> node_;
  std::shared_ptr<FileNode> iconNode_;
  Platform::Threading::Task<void> diskLoaded_;
  Platform::Threading::Task<void> iconDiskLoaded_;
};

}  // namespace Lumiva::AppManager
