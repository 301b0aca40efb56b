/*
 * Loads pictures into image elements through one shared queue, keyed by a number per element. The
 * address overloads end in the one that takes a token: it sets the placeholder, then queues
 * LoadAsync. LoadAsync fetches the bitmap and passes it to the bitmap overload, which sets the
 * source and runs the fade. The SetSource forms start the same work and drop the task, so a caller
 * who needs the outcome must use SetSourceAsync.
 */
#include "shell/ImageSourceExt.h"

#include <map>
#include <mutex>

#include "foundation/imagecache/ImageDownloader.h"
#include "foundation/operation/KeyOperationQueue.h"
#include "foundation/operation/TaskExtension.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/GlobalSlot.h"
#include "platform/ui/media/WriteableBitmapSource.h"
#include "shell/extensions/FrameworkElementExtensions.h"

namespace Lumiva {

using Platform::Threading::TaskFactory;
using Queue = Operation::KeyOperationQueue<std::int64_t, std::int32_t>;

namespace {

constexpr std::int32_t kLoad = 0;

Platform::Runtime::GlobalSlot<std::shared_ptr<Queue>> g_queue;

// Both rules name kLoad itself, so a load displaces earlier ones under the same key. Without them
// a slow earlier download could finish last and overwrite the newer picture.
std::shared_ptr<Queue> ImageDownloadQueue() {
  return g_queue.GetOrMake([] {
    auto queue = std::make_shared<Queue>();
    auto rule = queue->GetRule(kLoad);
    rule->CancelWaiting(std::vector<std::int32_t>{kLoad});
    rule->CancelRuning(std::vector<std::int32_t>{kLoad});
    return queue;
  });
}

// Element numbers. A weak pointer keeps its control block, so no live element can ever share an
// entry's key with a freed one.
struct Keys {
  std::mutex mutex;
  std::map<std::weak_ptr<Platform::UI::Image>, std::int64_t, std::owner_less<>> numbers;
  std::int64_t next = 0;
  // Entry count at which ImageKey next drops the entries of freed elements.
  std::size_t sweepAt = 64;
};

Keys& TheKeys() {
  static Keys keys;
  return keys;
}

}  // namespace

// The first element gets 1, the second 2, and so on; the counter only grows, so sweeping an entry
// never frees its number for reuse. The lock covers both the map and the counter.
std::int64_t ImageSourceExt::ImageKey(const ImagePtr& image) {
  auto& keys = TheKeys();
  std::lock_guard lock(keys.mutex);
  auto [entry, added] = keys.numbers.try_emplace(image, 0);
  if (added) entry->second = ++keys.next;
  // Doubling the limit keeps sweeps rare: if 40 entries survive, the next sweep comes at 80; if 10
  // survive, it comes at 64. The caller's non-null image keeps its own entry from expiring, so
  // `entry` is still valid after the erase.
  if (keys.numbers.size() >= keys.sweepAt) {
    std::erase_if(keys.numbers, [](const auto& item) { return item.first.expired(); });
    keys.sweepAt = std::max<std::size_t>(64, keys.numbers.size() * 2);
  }
  return entry->second;
}

ImageSourceExt::Task ImageSourceExt::SetSourceAsync(const ImagePtr& image, const std::string& address,
                                                    Placeholder placeholder, Token token, bool animated) {
  // This overload is not a coroutine, so a plain throw would hit the caller directly instead of
  // arriving through the task.
  if (!image)
    return TaskFactory::FromException<void>(std::make_exception_ptr(Platform::Runtime::NullReferenceException("image is null")));
  // Set before queueing, so a recycled element stops showing its old picture at once; a null
  // placeholder leaves it blank.
  image->Source(std::move(placeholder));
  // The lambda holds the image and address by value, because it may run after the caller's
  // references are gone.
  return ImageDownloadQueue()->AddAsync(ImageKey(image), kLoad, std::move(token),
                                        [image, address, animated](Token operationToken) {
                                          return LoadAsync(image, address, animated, std::move(operationToken));
                                        });
}

// Parameters are taken by value since the coroutine uses them after it suspends. If the fetch
// fails or is cancelled, the source is not touched.
ImageSourceExt::Task ImageSourceExt::LoadAsync(ImagePtr image, std::string address, bool animated, Token token) {
  token.ThrowIfCancellationRequested();
  // Only a picture that had to be downloaded fades in; the filter sees which stage answers.
  auto downloaded = std::make_shared<bool>(false);
  auto downloader = ImageCache::ImageDownloader::FileDownloader();
  // The filter returns true for every source, so it turns none away; it only notes when the file
  // downloader is the one asked.
  IO::SourcePredicate noteDownload = [downloaded, downloader](const Platform::Runtime::Object* source) {
    if (source == downloader.get()) *downloaded = true;
    return true;
  };
  Bitmap bitmap = co_await ImageCache::ImageDownloader::Instance()->GetObjectAsync(address, token, noteDownload);
  co_await SetSourceAsync(image, std::move(bitmap), token, animated && *downloaded);
}

ImageSourceExt::Task ImageSourceExt::SetSourceAsync(const ImagePtr& image, const std::string& address,
                                                    Placeholder placeholder, bool animated) {
  return SetSourceAsync(image, address, std::move(placeholder), Token{}, animated);
}

void ImageSourceExt::SetSource(const ImagePtr& image, const std::string& address, Placeholder placeholder,
                               bool animated) {
  SetSourceAsync(image, address, std::move(placeholder), animated);
}

void ImageSourceExt::SetSource(const ImagePtr& image, const Platform::Net::Uri& address, Placeholder placeholder,
                               bool animated) {
  SetSource(image, address.ToString(), std::move(placeholder), animated);
}

ImageSourceExt::Task ImageSourceExt::SetSourceAsync(const ImagePtr& image, const std::string& address) {
  return SetSourceAsync(image, address, nullptr, Token{}, true);
}

void ImageSourceExt::SetSource(const ImagePtr& image, const std::string& address) {
  SetSource(image, address, nullptr, true);
}

ImageSourceExt::Task ImageSourceExt::SetSourceAsync(const ImagePtr& image, const Platform::Net::Uri& address) {
  return SetSourceAsync(image, address.ToString());
}

void ImageSourceExt::SetSource(const ImagePtr& image, const Platform::Net::Uri& address) {
  SetSource(image, address.ToString());
}

// A null image fails here inside the coroutine, so the error travels in the task. Cancellation is
// checked before the source changes, so a displaced load does not put its bitmap in.
ImageSourceExt::Task ImageSourceExt::SetSourceAsync(const ImagePtr& image, Bitmap bitmap, Token token, bool animated) {
  if (!image) throw Platform::Runtime::NullReferenceException();
  token.ThrowIfCancellationRequested();
  image->Source(bitmap ? std::make_shared<Platform::UI::WriteableBitmapSource>(std::move(bitmap)) : nullptr);
  co_await FadeOutAsync(image, std::move(token), animated);
}

ImageSourceExt::Task ImageSourceExt::SetSourceAsync(const ImagePtr& image, Bitmap bitmap, bool animated) {
  return SetSourceAsync(image, std::move(bitmap), Token{}, animated);
}

void ImageSourceExt::SetSource(const ImagePtr& image, Bitmap bitmap, bool animated) {
  SetSourceAsync(image, std::move(bitmap), animated);
}

// Despite the name, opacity rises from 0 to 1. Without animation the same call is made with a
// duration of 0 instead of 300.
ImageSourceExt::Task ImageSourceExt::FadeOutAsync(ImagePtr element, Token token, bool animated) {
  return FrameworkElementExtensions::SetOpacityAsync(std::move(element), 0, 1, std::move(token), animated ? 300 : 0);
}

}  // namespace Lumiva
