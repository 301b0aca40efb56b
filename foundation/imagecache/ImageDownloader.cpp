/*
 * Links a bitmap cache to an inner node that pairs the disk cache with the downloader, and
 * supplies the conversions between the two levels: the address passes unchanged as the key, and a
 * file is decoded on the thread pool into a bitmap. Bitmap requests enter at the outer node;
 * prefetches enter at the inner one and so yield files without decoding. The static calls work on
 * one shared instance, and with it on the same caches.
 */
#include "foundation/imagecache/ImageDownloader.h"

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "foundation/io/FileMode.h"
#include "platform/imaging/BitmapDecoder.h"

namespace Lumiva::ImageCache {

using Platform::Threading::CancellationToken;
template <class T>
using Task = Platform::Threading::Task<T>;

namespace {

// Looks only at the last four characters: "a.svg" matches, while "a.SVG" and "a.svg?x=1" do not.
bool IsVectorPicture(const std::string& url) {
  static const std::string svg = ".svg";
  return url.size() >= svg.size() && url.compare(url.size() - svg.size(), svg.size(), svg) == 0;
}

}  // namespace

// Members are built in the order the header declares them, and dfNode_ takes diskCache_, so
// diskCache_ must stay declared before it.
ImageDownloader::ImageDownloader()
    : fileDownloader_(std::make_shared<Net::FileDownloader>()),
      diskCache_(std::make_shared<IO::DiskCache>(DiskCacheDirectory, DiskCacheMaxItemCount)),
      memCache_(std::make_shared<BitmapCache>()),
      dfNode_(std::make_shared<FileNode>(diskCache_)) {
  fileDownloader_->ParallelDownloadCount(ParallelDownloads);
  fileDownloader_->MaxFileSize(MaxPictureBytes);
  dfNode_->SecondaryReadSource(fileDownloader_);
  ReadSource(memCache_);
  WriteThrough(true);
  SecondaryReadSource(dfNode_);
}

std::shared_ptr<ImageDownloader> ImageDownloader::Instance() {
  // Never destroyed: downloads may still finish on pool threads while statics are torn down at exit.
  static const auto* instance = new std::shared_ptr<ImageDownloader>(std::make_shared<ImageDownloader>());
  return *instance;
}

std::shared_ptr<Net::FileDownloader> ImageDownloader::FileDownloader() { return Instance()->fileDownloader_; }
std::shared_ptr<IO::DiskCache> ImageDownloader::DiskCache() { return Instance()->diskCache_; }
std::shared_ptr<ImageDownloader::BitmapCache> ImageDownloader::MemoryCache() { return Instance()->memCache_; }
std::shared_ptr<ImageDownloader::FileNode> ImageDownloader::DiskFileDownloaderNode() { return Instance()->dfNode_; }

Task<ImageDownloader::Bitmap> ImageDownloader::GetImageAsync(const Platform::Net::Uri& uri, CancellationToken token) {
  return GetImageAsync(uri.ToString(), std::move(token));
}

Task<ImageDownloader::Bitmap> ImageDownloader::GetImageAsync(const std::string& uri, CancellationToken token) {
  return Instance()->GetObjectAsync(uri, std::move(token));
}

Task<ImageDownloader::Bitmap> ImageDownloader::GetLocalImageAsync(const std::string& url, CancellationToken token) {
  auto self = Instance();
  // The filter tells the downloader from the other sources by object identity. The raw pointer
  // stays valid for as long as the task runs, because the instance is never destroyed and its
  // fileDownloader_ is const.
  const Platform::Runtime::Object* downloader = self->fileDownloader_.get();
  return self->GetObjectAsync(url, std::move(token),
                              [downloader](const Platform::Runtime::Object* source) { return source != downloader; });
}

Task<ImageDownloader::File> ImageDownloader::PrefetchImageAsync(const Platform::Net::Uri& url, CancellationToken token) {
  return PrefetchAndShrinkAsync(DiskFileDownloaderNode(), url.ToString(), std::move(token));
}

Task<ImageDownloader::File> ImageDownloader::PrefetchImageAsync(const Platform::Net::Uri& uri) {
  // Converting to text selects the string overload; passing the Uri on together with a token would
  // select the one that shrinks.
  return PrefetchImageAsync(uri.ToString(), CancellationToken());
}

Task<ImageDownloader::File> ImageDownloader::PrefetchImageAsync(const std::string& uri) {
  return PrefetchImageAsync(uri, CancellationToken());
}

Task<ImageDownloader::File> ImageDownloader::PrefetchImageAsync(const std::string& url, CancellationToken token) {
  return DiskFileDownloaderNode()->GetObjectAsync(url, std::move(token));
}

// Node, address and token are taken by value so that they live in the coroutine itself: the
// caller's address text is a temporary that is gone before a suspended download resumes.
Task<ImageDownloader::File> ImageDownloader::PrefetchAndShrinkAsync(std::shared_ptr<FileNode> node, std::string url,
                                                                    CancellationToken token) {
  File file = co_await node->GetObjectAsync(url, token);
  if (!file) co_return nullptr;
  // An SVG file holds drawing instructions instead of pixels, so the resize does not apply to it.
  if (IsVectorPicture(url)) co_return file;
  // Shrinking once in the cache makes every later decode cheaper; a file that cannot be shrunk
  // is served as it is.
  co_await file->ResizeImageIfLarge();
  co_return file;
}

Task<std::string> ImageDownloader::ConvertFirstToSecondaryKeyAsync(std::string input, CancellationToken) {
  return Task<std::string>::FromResult(std::move(input));
}

Task<ImageDownloader::Bitmap> ImageDownloader::ConvertSecondaryToFirstValueAsync(File input, CancellationToken token) {
  // Checked before any pool work is queued; DecodeAsync checks again between reading and decoding.
  if (token.IsCancellationRequested()) return Task<Bitmap>::FromCanceled<Bitmap>();
  return Task<Bitmap>::Run([input = std::move(input), token] { return DecodeAsync(input, token); }, token);
}

Task<ImageDownloader::Bitmap> ImageDownloader::DecodeAsync(File file, CancellationToken token) {
  auto stream = co_await file->OpenAsync(IO::FileMode::Open, IO::FileAccess::Read);
  const std::vector<std::uint8_t> encoded = stream->ReadToEnd();
  // All bytes are in memory by now, so the file need not stay open while the bitmap is decoded.
  stream->Close();
  token.ThrowIfCancellationRequested();
  auto bitmap = std::make_shared<Platform::Imaging::WriteableBitmap>(0, 0);
  bitmap->SetSource(std::span<const std::uint8_t>(encoded));
  co_return bitmap;
}

}  // namespace Lumiva::ImageCache
