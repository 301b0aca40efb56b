/*
 * Connects two platform hooks at start-up: the store for the language override, and the loader
 * that fetches remote pictures through ImageDownloader.
 */
#include "shell/ShellStartup.h"

#include "foundation/imagecache/ImageDownloader.h"
#include "platform/runtime/Exceptions.h"
#include "platform/storage/LanguageOverrideStore.h"
#include "platform/ui/media/BitmapImage.h"

namespace LumivaPro {

namespace {
// The address is taken by value because the coroutine outlives the loader's call: its frame keeps
// a copy, while the loader only has a reference.
Platform::Threading::Task<std::vector<std::uint8_t>> DownloadPicture(std::string address) {
  auto file = co_await Lumiva::ImageCache::ImageDownloader::PrefetchImageAsync(address);
  if (!file) throw Platform::Runtime::IOException("The picture could not be downloaded.");
  co_return co_await file->ReadFileByBites();
}
}  // namespace

void ShellStartup::ConnectPlatform() { Platform::Storage::InstallLanguageOverrideStore(); }

void ShellStartup::ConnectRemotePictures() {
  Platform::UI::BitmapImage::RegisterImageLoader([](const std::string& address) { return DownloadPicture(address); });
}

}  // namespace LumivaPro
