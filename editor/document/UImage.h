#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "engine/core/EngineTypes.h"
#include "platform/runtime/Object.h"
#include "platform/threading/Task.h"

namespace Inkora {
class BitmapInfo;
class DrawingContext;
class XUImage;
}  // namespace Inkora
namespace Lumiva::IO {
class VFile;
}
namespace Platform::Imaging {
class WriteableBitmap;
}
namespace Platform::Storage {
class Stream;
}

namespace Inkor {

// 0 writes PNG; the engine writes JPEG for any other value.
enum class ImageType : std::int32_t { Png = 0, Jpg = 1 };

// The application's handle on one engine image: it remembers the file the picture came from and
// answers the engine's requests to load the picture again. The engine image holds its wrapper
// only weakly, so whoever gives the image to a layer keeps the wrapper alive while it is used.
// Engine work runs on the user-interface thread; only file reads and decodes go to the pool.
class UImage : public Platform::Runtime::Object {
 public:
  using Context = std::shared_ptr<Inkora::DrawingContext>;
  using File = std::shared_ptr<Lumiva::IO::VFile>;
  using Task = Platform::Threading::Task<>;
  template <class T>
  using TaskOf = Platform::Threading::Task<T>;

  // ---- factories: each installs the load-request handler on its engine image ----
  // A new, empty engine image.
  static std::shared_ptr<UImage> CreateUImage();
  // Wraps `image`; sizes stay 0 until a load through the wrapper.
  static std::shared_ptr<UImage> CreateUImage(std::shared_ptr<Inkora::XUImage> image);
  static std::shared_ptr<UImage> CreateUImage(const std::shared_ptr<Inkora::BitmapInfo>& info, const Context& context);
  static TaskOf<std::shared_ptr<UImage>> CreateUImage(std::shared_ptr<Platform::Imaging::WriteableBitmap> source,
                                                      Context context);
  static TaskOf<std::shared_ptr<UImage>> CreateUImage(File file, Context context);

  const std::shared_ptr<Inkora::XUImage>& InnerUImage() const { return inner_; }
  // A second engine image over a copy of the pixels, with the same sizes, that loads again from
  // the same file: a file needed as several independent images is decoded once.
  std::shared_ptr<UImage> CreateCopy(const Context& context) const;
  std::int32_t PixelWidth() const { return pixelWidth_; }
  // Always a whole number.
  float PixelHeight() const { return pixelHeight_; }
  const File& ImageVFile() const { return imageVFile_; }
  bool IsLoaded() const;

  // ---- loading ----
  // Reads and decodes on the thread pool, hands the pixels to the engine here. A failure after
  // the checks leaves ImageVFile the new file and the picture and sizes as they were. A missing
  // file is file-not-found, and no file is made in its place.
  Task LoadAsync(File file, Context context);
  // A transparent picture of the record's size, fractions dropped.
  void Load(const std::shared_ptr<Inkora::BitmapInfo>& info, const Context& context);
  Task LoadAsync(std::shared_ptr<Platform::Imaging::WriteableBitmap> source, Context context);
  // The engine's request for a missing picture; returns at once. Every failure ends with
  // `loadHandler` called with none on this thread.
  void ImageLoadRequest(Context context, Inkora::UImageLoadedHandler loadHandler);
  // Unloads the engine image's bitmap; the wrapper stays usable.
  void Dispose();

  // ---- saving ----
  // Into a new temporary file, which a failure deletes. A cut-out (`resizeNeeded`) is always PNG.
  TaskOf<File> SaveAsFileAsync(Context context, ImageType type, bool resizeNeeded = false, double srcX = 0,
                               double srcY = 0, double width = 0, double height = 0);
  Task SaveToFileAsync(File file, ImageType type, Context context, bool resizeNeeded = false, double srcX = 0,
                       double srcY = 0, double width = 0, double height = 0);
  // A PNG of the rectangle at (sourceX, sourceY), not a scaled copy.
  void SaveToStream(const std::shared_ptr<Platform::Storage::Stream>& stream, const Context& context, double sourceX,
                    double sourceY, double width, double height);
  void SaveToStream(const std::shared_ptr<Platform::Storage::Stream>& stream, const Context& context, ImageType type);
  // The picture scaled into the bitmap's size.
  void SaveToWriteableBitmap(const std::shared_ptr<Platform::Imaging::WriteableBitmap>& bitmap, const Context& context);
  void SaveToBuffer(std::span<std::uint8_t> buffer, std::int32_t width, std::int32_t height, const Context& context);

  // Only the factories make wrappers, so that every engine image gets its request handler.
  class Token {
    friend class UImage;
    Token() = default;
  };
  UImage(Token, std::shared_ptr<Inkora::XUImage> image);

 private:
  static std::shared_ptr<UImage> Wrap(std::shared_ptr<Inkora::XUImage> image);
  void RecordSizes();
  static Task Reload(std::shared_ptr<UImage> self, Context context, Inkora::UImageLoadedHandler loadHandler);

  std::shared_ptr<Inkora::XUImage> inner_;
  std::int32_t pixelWidth_ = 0;
  float pixelHeight_ = 0;
  File imageVFile_;
};

// Pictures of files decoded on the thread pool before they are loaded, so that several decode at
// once while the loads still run one after another: a LoadAsync of such a file, through a context
// of the same DPI, takes its decode instead of decoding again. Decodes not taken are dropped with
// this object. User-interface thread only.
class DecodeAhead {
 public:
  DecodeAhead();
  ~DecodeAhead();
  DecodeAhead(const DecodeAhead&) = delete;
  DecodeAhead& operator=(const DecodeAhead&) = delete;

  void Start(const std::shared_ptr<Lumiva::IO::VFile>& file, const std::shared_ptr<Inkora::DrawingContext>& context);
};

}  // namespace Inkor
