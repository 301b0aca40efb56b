#include "network/requests/IGeneralDownloader.h"

#include "platform/runtime/GlobalSlot.h"

namespace LumivaPro::Network {

namespace {
Platform::Runtime::GlobalSlot<std::shared_ptr<IGeneralDownloader>> shared;
}  // namespace

std::shared_ptr<IGeneralDownloader> IGeneralDownloader::Shared() {
  return shared.Get();
}

void IGeneralDownloader::Shared(std::shared_ptr<IGeneralDownloader> downloader) {
  shared.Set(std::move(downloader));
}

}  // namespace LumivaPro::Network
