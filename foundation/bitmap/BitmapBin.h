#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "foundation/bitmap/BitmapBuffer.h"
#include "platform/runtime/Object.h"
#include "platform/threading/Task.h"
#include "platform/ui/core/Color.h"
#include "platform/ui/core/Size.h"

namespace Platform::Imaging {
class WriteableBitmap;
}
namespace Platform::UI {
class RenderTargetBitmap;
class BitmapImage;
class FrameworkElement;
class Viewbox;
}
namespace Platform::Storage {
class Stream;
}
namespace Lumiva::IO {
class VFile;
}

namespace Lumiva::Bitmap {

// Turns picture files into bitmaps and bitmaps into PNG or JPEG files, and rescales picture files.
//
// Pictures are decoded, scaled and encoded once, on the thread pool; awaiting continues in the
// caller's context. Encoded pictures carry the pixels at 96 DPI and no other metadata. Pixels are
// premultiplied BGRA: PNG keeps their alpha, JPEG shows them laid over black. A picture that
// cannot be decoded (damaged, cut short, another container, empty) fails with FormatException, a
// size beyond the imaging limits with NotSupportedException, a target size that is not at least
// one whole pixel with ArgumentOutOfRangeException. A file is replaced whole or not at all (see
// EncodedFile); files in the temporary folder get the fastest PNG compression.
//
// A "bitmap source" is any bitmap object; only a WriteableBitmap can be encoded or read here, and
// any other fails with NotSupportedException "in windows store btimap mast be WriteableBitmap".
// A render-target bitmap (a view drawn into a picture) has overloads of its own for PNG, which read
// its pixels as it hands them out, and GetPixelsAsync gives those.
class BitmapBin {
 public:
  template <class T = void>
  using Task = Platform::Threading::Task<T>;
  using Size = Platform::UI::Size;
  using Object = std::shared_ptr<Platform::Runtime::Object>;
  using Stream = std::shared_ptr<Platform::Storage::Stream>;
  using WriteableBitmap = std::shared_ptr<Platform::Imaging::WriteableBitmap>;
  using File = std::shared_ptr<IO::VFile>;
  using RenderTargetBitmap = std::shared_ptr<Platform::UI::RenderTargetBitmap>;
  using BitmapImage = std::shared_ptr<Platform::UI::BitmapImage>;

  // Above these many pixels ScaleImage scales.
  static constexpr double ScaleLimit = 1'048'576;
  static constexpr double ScaleLimit4k = 8'294'400;

  // Re-encodes the picture in place, as PNG or JPEG. It is scaled to `size` (each side truncated)
  // only when it has more pixels than the limit (ScaleLimit4k with `is4k`), else it keeps its size.
  // `size` is taken as it is, whatever the picture's aspect ratio.
  static Task<> ScaleImage(File imageFile, Size size, bool asPng, bool is4k);
  // The same over a stream the caller owns: read from its start, written from its start and cut
  // to the new picture's length; nothing is written when decoding fails.
  static Task<> ScaleImage(Stream fileStream, Size size, bool asPng, bool is4k);
  // Writes the source scaled to `size` (each side truncated; also larger than the source) into
  // the destination, as PNG or JPEG.
  static Task<> CopyResizedImage(File sourceFile, File destinationFile, Size size, bool isPng);

  // Encode the bitmap at the stream's position, leaving the stream there.
  static Task<> WriteToStreamAsPngAsync(Object bmp, Stream stream);
  static Task<> WriteToStreamAsJpegAsync(Object bmp, Stream stream);
  static Task<> SaveAsJpegAsync(Object bmp, Stream stream);
  // Replaces the file with the bitmap as PNG.
  static Task<> SaveToFileAsPngAsync(Object bmp, File file);
  // A new temporary file holding the bitmap.
  static Task<File> SaveToTempFileAsPngAsync(Object bmp);
  static Task<File> SaveToTempFileAsJpegAsync(Object bmp);
  // The same for a render-target bitmap; a null one fails with ArgumentNullException.
  static Task<> WriteToStreamAsPngAsync(RenderTargetBitmap bmp, Stream stream);
  static Task<> SaveToFileAsPngAsync(RenderTargetBitmap bmp, File file);
  static Task<File> SaveToTempFileAsPngAsync(RenderTargetBitmap bmp);

  // The picture decoded at its own size; null for a null file and on any failure.
  static Task<WriteableBitmap> OpenAsWriteableBitmapAndDecodeAsync(File file);
  // The picture in an image that has finished decoding; null for a null file and on any failure.
  // The file is read whole, so no stream is left open: the two are one.
  static Task<BitmapImage> OpenAsImageAsync(File file);
  static Task<BitmapImage> OpenAsImageAndDecodeAsync(File file);
  // An empty image at once, which shows the picture once it has been read and decoded; null for
  // a null file and when reading fails before it has to wait. A later failure leaves the image
  // empty and is not reported.
  static BitmapImage OpenAsImage(File file);

  // The live pixel buffer of a WriteableBitmap, a copy of a RenderTargetBitmap's pixels. Any
  // other image source fails with
  // NotSupportedException "ImageSource can be only RenderTargetBitmap or WriteableBitmap".
  static Task<BitmapBuffer> GetPixelsAsync(Object bmp);
  // A copy of the bytes.
  static std::vector<std::uint8_t> ConvertBitmapToByteArray(const BitmapBuffer& buf);
  static std::vector<std::uint8_t> ConvertBitmapToByteArray(const WriteableBitmap& bmp);
  // Copies `bytBuffer` into the bitmap's pixels from the first byte and invalidates the bitmap.
  // A null bitmap fails with the not-a-WriteableBitmap error, more bytes than the bitmap holds
  // with ArgumentException (nothing is written).
  static WriteableBitmap UpdateWriteableBitmapPixels(WriteableBitmap wb, std::span<const std::uint8_t> bytBuffer);
  // Fills every pixel with `color` in the bitmap's premultiplied layout; no invalidation.
  static void Clear(const WriteableBitmap& bmp, Platform::UI::Color color);

  // A new view box holding `fElement`, measured at width × height and arranged at (0, 0) in that
  // size, its layout done.
  static std::shared_ptr<Platform::UI::Viewbox> RenderElement(std::shared_ptr<Platform::UI::FrameworkElement> fElement,
                                                              std::int32_t width, std::int32_t height);

 private:
  static Task<BitmapBuffer> RenderedPixelsAsync(RenderTargetBitmap bmp);
};

}  // namespace Lumiva::Bitmap
