#pragma once

#include <memory>
#include <string>

#include "foundation/io/DiskCache.h"
#include "foundation/io/Node.h"
#include "foundation/io/VFile.h"
#include "network/requests/IGeneralDownloader.h"
#include "platform/runtime/Object.h"

namespace Lumiva::AppManager {

// Turns a web address into a local file through a read-through chain: the downloader's disk
// cache first, a download on a miss, the download stored into the cache for the next request.
class GeneralDownloader : public Platform::Runtime::Object, public LumivaPro::Network::IGeneralDownloader {
 public:
  using File = std::shared_ptr<IO::VFile>;
  using FileNode = IO::Node<std::string, File>;

  virtual std::shared_ptr<IO::DiskCache> Disk() const = 0;
  virtual std::shared_ptr<FileNode> Node() const = 0;

  // The cached file of `key` (the address as given). A failed download fails the task with a
  // WebException and caches nothing; a cancelled token cancels it.
  Platform::Threading::Task<File> GetObjectAsync(std::string key,
                                                 Platform::Threading::CancellationToken token) override;

 private:
  static Platform::Threading::Task<File> GetAsync(std::shared_ptr<FileNode> node, std::string key,
                                                  Platform::Threading::CancellationToken token);
};

}  // namespace Lumiva::AppManager
