#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/io/DiskCache.h"
#include "foundation/io/Node.h"
#include "foundation/net/FileDownloader.h"
#include "network/requests/IGeneralDownloader.h"
#include "platform/runtime/Object.h"

namespace Lumiva::Network::Shop {

// The shop's objects fetched by address (patterns, textures, backgrounds): one cache in the shop's
// folder for the whole application. Its cache holds only its own files there; the package
// folders beside them are never touched.
class ShopDownloader : public Platform::Runtime::Object, public LumivaPro::Network::IGeneralDownloader {
 public:
  using File = std::shared_ptr<IO::VFile>;
  using FileNode = IO::Node<std::string, File>;

  static constexpr const char* CacheFolder = "shopresourcesLM";
  static constexpr std::int32_t MaxItemCount = 2147483647;

  // Starts loading the cache's folder, so that objects of earlier runs are found again.
  ShopDownloader();

  static std::shared_ptr<ShopDownloader> Instance();

  std::shared_ptr<IO::DiskCache> Disk() const { return disk_; }

  // The object at `key`: from the cache, else downloaded once and stored. A failed download fails
  // the task with a WebException.
  Platform::Threading::Task<File> GetObjectAsync(std::string key,
                                                 Platform::Threading::CancellationToken token) override;
  // The cached object at `key`, or null; never downloads.
  Platform::Threading::Task<File> GetFromCacheAsync(std::string key);

 private:
  static Platform::Threading::Task<File> FromCache(std::shared_ptr<IO::DiskCache> disk,
                                                   Platform::Threading::Task<void> loaded, std::string key);

  std::shared_ptr<IO::DiskCache> disk_;
  std::shared_ptr<Net::FileDownloader> downloader_;
  std::shared_ptr<FileNode> node_;
  Platform::Threading::Task<void> loaded_;
};

}  // namespace Lumiva::Network::Shop
