#pragma once

#include <memory>
#include <string>

#include "foundation/io/VFile.h"
#include "platform/threading/CancellationToken.h"
#include "platform/threading/Task.h"

namespace LumivaPro::Network {

// The shared downloader with a disk cache: each address is downloaded once and served from the
// cache afterwards. The managers provide it and register it at start-up.
class IGeneralDownloader {
 public:
  virtual ~IGeneralDownloader() = default;
  // The file of `key` (its address); a failed download fails the task.
  virtual Platform::Threading::Task<std::shared_ptr<Lumiva::IO::VFile>> GetObjectAsync(
      std::string key, Platform::Threading::CancellationToken token) = 0;

  // The registered downloader; null before one registered.
  static std::shared_ptr<IGeneralDownloader> Shared();
  static void Shared(std::shared_ptr<IGeneralDownloader> downloader);

  // The shop's object downloader, for patterns, textures and backgrounds of the shop's cache. Never
  // null: until the shop registers one, every fetch fails with an invalid-operation error, which
  // the sprites take as "no file". Registering null goes back to that.
  static std::shared_ptr<IGeneralDownloader> Shop();
  static void Shop(std::shared_ptr<IGeneralDownloader> downloader);
};

}  // namespace LumivaPro::Network
