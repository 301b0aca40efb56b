#include "network/requests/IGeneralDownloader.h"

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/GlobalSlot.h"

namespace LumivaPro::Network {

namespace {

Platform::Runtime::GlobalSlot<std::shared_ptr<IGeneralDownloader>> shared;
Platform::Runtime::GlobalSlot<std::shared_ptr<IGeneralDownloader>> shop;

// Stands in for the shop until it registers: the address is not named, it may come from outside.
class NoShopDownloader : public IGeneralDownloader {
 public:
  Platform::Threading::Task<std::shared_ptr<Lumiva::IO::VFile>> GetObjectAsync(
      std::string, Platform::Threading::CancellationToken) override {
    throw Platform::Runtime::InvalidOperationException(
        "No shop downloader is registered: nothing can be fetched from the shop");
    // Never reached, but a co_return makes this body a coroutine, so the throw ends up in the task
    // instead of leaving the call itself.
    co_return nullptr;
  }
};

}  // namespace

std::shared_ptr<IGeneralDownloader> IGeneralDownloader::Shared() {
  return shared.Get();
}

void IGeneralDownloader::Shared(std::shared_ptr<IGeneralDownloader> downloader) {
  shared.Set(std::move(downloader));
}

std::shared_ptr<IGeneralDownloader> IGeneralDownloader::Shop() {
  // The slot is read once, so the pointer tested is the one returned. A caller that keeps the
  // fallback does not switch over when a shop registers later.
  if (auto registered = shop.Get()) return registered;
  static const auto none = std::make_shared<NoShopDownloader>();
  return none;
}

void IGeneralDownloader::Shop(std::shared_ptr<IGeneralDownloader> downloader) { shop.Set(std::move(downloader)); }

}  // namespace LumivaPro::Network
