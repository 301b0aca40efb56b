#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/io/DiskCache.h"
#include "foundation/io/Node.h"
#include "foundation/io/NodeOperationInfo.h"
#include "foundation/io/RecentlyUsedMemoryCache.h"
#include "foundation/io/VFile.h"
#include "foundation/net/FileDownloader.h"
#include "platform/imaging/WriteableBitmap.h"
#include "platform/net/Uri.h"

namespace Lumiva::ImageCache {

// The process-wide loader of remote pictures by address: a decoded bitmap from memory, else the
// downloaded file from the image disk cache, else a download into that cache; what it fetches is
// kept on the way back. The address text is the key as it stands (no normalisation). Failures of
// any stage give nothing. The memory stage holds bitmaps only while someone else does, and the disk
// cache starts empty in every run.
class ImageDownloader
    : public IO::Node<std::string, std::shared_ptr<Platform::Imaging::WriteableBitmap>, std::string,
                      std::shared_ptr<IO::VFile>, IO::NodeOperationInfo> {
 public:
  using Bitmap = std::shared_ptr<Platform::Imaging::WriteableBitmap>;
  using File = std::shared_ptr<IO::VFile>;
  using BitmapCache = IO::RecentlyUsedMemoryCache<std::string, Platform::Imaging::WriteableBitmap>;
  using FileNode = IO::Node<std::string, File>;

  static constexpr std::int32_t ParallelDownloads = 4;
  static constexpr std::int32_t DiskCacheMaxItemCount = 300;
  static constexpr const char* DiskCacheDirectory = "Cache\\ImageLM";
  // No picture file is larger: a reply that claims or sends more is refused before it fills the disk.
  static constexpr std::int64_t MaxPictureBytes = std::int64_t{100} << 20;

  // The application uses Instance(); another instance would share its folder but not its table.
  ImageDownloader();

  static std::shared_ptr<ImageDownloader> Instance();
  static std::shared_ptr<Net::FileDownloader> FileDownloader();
  static std::shared_ptr<IO::DiskCache> DiskCache();
  // The memory stage of the chain.
  static std::shared_ptr<BitmapCache> MemoryCache();
  // The disk cache with the downloader behind it.
  static std::shared_ptr<FileNode> DiskFileDownloaderNode();

  // Memory, disk, then a download.
  static Task<Bitmap> GetImageAsync(const Platform::Net::Uri& uri, CancellationToken token = {});
  static Task<Bitmap> GetImageAsync(const std::string& uri, CancellationToken token = {});
  // Memory and disk only: never downloads.
  static Task<Bitmap> GetLocalImageAsync(const std::string& url, CancellationToken token);
  // The cached file, downloaded when missing. A picture beyond the general pixel budget is shrunk
  // in the cache, unless the address ends in ".svg" (in exactly these letters).
  static Task<File> PrefetchImageAsync(const Platform::Net::Uri& url, CancellationToken token);
  // The cached file, downloaded when missing; never resized.
  static Task<File> PrefetchImageAsync(const Platform::Net::Uri& uri);
  static Task<File> PrefetchImageAsync(const std::string& uri);
  static Task<File> PrefetchImageAsync(const std::string& url, CancellationToken token);

 protected:
  Task<std::string> ConvertFirstToSecondaryKeyAsync(std::string input, CancellationToken token) override;
  // Decodes on the thread pool: the bitmap is not bound to the user-interface thread here.
  Task<Bitmap> ConvertSecondaryToFirstValueAsync(File input, CancellationToken token) override;

 private:
  static Task<File> PrefetchAndShrinkAsync(std::shared_ptr<FileNode> node, std::string url, CancellationToken token);
  static Task<Bitmap> DecodeAsync(File file, CancellationToken token);

  const std::shared_ptr<Net::FileDownloader> fileDownloader_;
  const std::shared_ptr<IO::DiskCache> diskCache_;
  const std::shared_ptr<BitmapCache> memCache_;
  const std::shared_ptr<FileNode> dfNode_;
};

}  // namespace Lumiva::ImageCache
