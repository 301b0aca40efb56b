/*
 * Holds the process-wide downloader behind a mutex; callers receive their own reference, so
 * replacing it leaves one already in use alive.
 */
#include "network/IGeneralDownloader.h"

#include <mutex>

namespace LumivaPro::Network {

namespace {
std::mutex mutex;
std::shared_ptr<IGeneralDownloader> shared;
}  // namespace

std::shared_ptr<IGeneralDownloader> IGeneralDownloader::Shared() {
  std::lock_guard lock(mutex);
  return shared;
}

void IGeneralDownloader::Shared(std::shared_ptr<IGeneralDownloader> downloader) {
  std::lock_guard lock(mutex);
  shared = std::move(downloader);
}

}  // namespace LumivaPro::Network
