#pragma once

#include <limits>
#include <memory>

#include "foundation/bitmap/EncodedFile.h"
#include "platform/imaging/EncoderOptions.h"
#include "platform/imaging/ImageFormat.h"
#include "platform/imaging/PixelBuffer.h"
#include "platform/threading/Task.h"

namespace Lumiva::Bitmap {

// When a picture is scaled on its way through, and to what size. Sides are truncated towards zero
// and must come to at least one pixel.
struct ScaleRequest {
  double Width = 0;
  double Height = 0;
  // Scaled only when the picture has more pixels than this; the default never scales.
  double AbovePixels = std::numeric_limits<double>::infinity();

  static ScaleRequest Always(double width, double height) { return {width, height, -1}; }
};

// The pixel work of the bitmap operations, on the thread pool so that a large picture never holds
// up the user-interface thread. Encoded output is premultiplied BGRA at 96 DPI unless asked.
class Transcoder {
 public:
  template <class T>
  using Task = Platform::Threading::Task<T>;

  static constexpr double Dpi = 96.0;

  // Decodes, scales as asked and encodes once.
  static Task<EncodedBytes> TranscodeAsync(EncodedBytes source, ScaleRequest scale, Platform::Imaging::ImageFormat format,
                                           Platform::Imaging::EncoderOptions options, double dpi = Dpi);
  static Task<EncodedBytes> EncodeAsync(std::shared_ptr<const Platform::Imaging::PixelBuffer> pixels,
                                        Platform::Imaging::ImageFormat format,
                                        Platform::Imaging::EncoderOptions options);
  static Task<std::shared_ptr<Platform::Imaging::PixelBuffer>> DecodeAsync(EncodedBytes source);
};

}  // namespace Lumiva::Bitmap
