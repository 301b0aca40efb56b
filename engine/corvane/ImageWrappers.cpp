/*
 * Copies a caller's pixels into KernelData that a session can share, and re-encodes an effect
 * file's colour table as a PNG. Both image constructors check their arguments before they allocate
 * or read, fill a local object and assign data_ last, so a throw leaves no half-built picture.
 * Source row padding is dropped on the way, which is why kernels can rely on rows lying back to
 * back. MakePng is independent of them: it checks file size, format and dimensions before it asks
 * for pixels.
 */
#include "engine/corvane/ImageWrappers.h"

#include <algorithm>
#include <string>

#include "platform/imaging/BitmapDecoder.h"
#include "platform/imaging/BitmapEncoder.h"
#include "platform/imaging/ImageLimits.h"
#include "platform/runtime/Exceptions.h"

namespace Corvane {
namespace {

using Platform::Runtime::ArgumentException;
using Platform::Runtime::FormatException;

// The order matters: width and height must be known positive before the casts to unsigned, and
// rowBytes non-negative before the last product.
void CheckPicture(std::int32_t width, std::int32_t height, std::int32_t rowBytes, std::size_t available) {
  if (width < 1) throw ArgumentException("The width must be at least 1.", "width");
  if (height < 1) throw ArgumentException("The height must be at least 1.", "height");
  if (!Platform::Imaging::ImageLimits::Fits(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)))
    throw ArgumentException("The picture is larger than the imaging limits allow.", "width");
  // Multiplied in 64 bits so that the check itself cannot overflow.
  if (rowBytes < 0 || static_cast<std::int64_t>(rowBytes) < std::int64_t{width} * 4)
    throw ArgumentException("rowBytes is smaller than 4 bytes a pixel.", "rowBytes");
  // The last row counts with its padding too: height 2 with rowBytes 16 needs 32 bytes, even if
  // width is 3.
  if (available < static_cast<std::size_t>(height) * static_cast<std::size_t>(rowBytes))
    throw ArgumentException("The buffer holds fewer than height × rowBytes bytes.", "ptr");
}

std::shared_ptr<KernelData> NewImage(KernelData::Kind kind, std::int32_t width, std::int32_t height,
                                     std::size_t bytesPerPixel) {
  auto data = std::make_shared<KernelData>();
  data->kind = kind;
  data->width = width;
  data->height = height;
  data->bytes.resize(std::size_t(width) * std::size_t(height) * bytesPerPixel);
  return data;
}

}  // namespace

ImageWrapperARGB::ImageWrapperARGB(std::int32_t width, std::int32_t height, std::int32_t rowBytes,
                                   std::span<const std::uint8_t> bytes) {
  CheckPicture(width, height, rowBytes, bytes.size());
  auto data = NewImage(KernelData::Kind::ImageARGB, width, height, 4);
  const std::size_t row = std::size_t(width) * 4;
  // With width 3 and rowBytes 16, row 1 is read at byte 16 and written at byte 12.
  for (std::int32_t y = 0; y < height; ++y)
    std::copy_n(bytes.data() + std::size_t(y) * std::size_t(rowBytes), row, data->bytes.data() + std::size_t(y) * row);
  data_ = std::move(data);
}

ImageWrapper8::ImageWrapper8(std::int32_t width, std::int32_t height, std::int32_t rowBytes,
                             std::span<const std::uint8_t> bytes) {
  CheckPicture(width, height, rowBytes, bytes.size());
  auto data = NewImage(KernelData::Kind::Image8, width, height, 1);
  std::uint8_t* out = data->bytes.data();
  for (std::int32_t y = 0; y < height; ++y) {
    const std::uint8_t* p = bytes.data() + std::size_t(y) * std::size_t(rowBytes);
    for (std::int32_t x = 0; x < width; ++x, p += 4) {
      const std::uint32_t a = p[3];
      // The luma of premultiplied channels is the premultiplied luma: divide by alpha once, in
      // whole numbers so that halves round up exactly.
      const std::uint32_t luma = (299u * p[2] + 587u * p[1] + 114u * p[0]) * 255u;
      // (2 × luma + divisor) / (2 × divisor) is luma / divisor rounded. With all channels 64 and
      // alpha 128, luma is 16320000 and divisor 128000, so 127.5 becomes 128. The largest
      // numerator, about 130 million, fits 32 bits; the cap at 255 covers channels above their
      // alpha, and alpha 0 never reaches the division.
      const std::uint32_t divisor = 1000u * a;
      *out++ = a == 0 ? 0 : static_cast<std::uint8_t>(std::min(255u, (2 * luma + divisor) / (2 * divisor)));
    }
  }
  data_ = std::move(data);
}

std::vector<std::uint8_t> ImageWrapperRGB::MakePng(std::span<const std::uint8_t> bytes) const {
  using namespace Platform::Imaging;
  if (bytes.size() > MaxFileSize) throw FormatException("The effect file is larger than 16 MiB.");
  if (DetectImageFormat(bytes) != ImageFormat::Png) throw FormatException("The effect file is not a PNG image.");
  PixelBuffer table;
  try {
    const BitmapDecoder decoder = BitmapDecoder::Create(bytes);
    if (decoder.PixelWidth() != TableWidth || decoder.PixelHeight() != TableHeight)
      throw FormatException("The effect file is " + std::to_string(decoder.PixelWidth()) + " × " +
                            std::to_string(decoder.PixelHeight()) + " pixels, not 64 × 4096.");
    // Tables are colours only: an alpha channel, if the file has one, carries nothing.
    table = decoder.GetPixels(BitmapAlphaMode::Ignore);
  } catch (const FormatException&) {
    // Keeps the message about the dimensions as it is, without the prefix added below.
    throw;
  } catch (const Platform::Runtime::Exception& e) {
    throw FormatException(std::string("The effect file cannot be read: ") + e.what());
  }
  // The fastest deflate level: tables are read once and thrown away, and this runs per effect.
  EncoderOptions options;
  // Affects only size and speed, since PNG compression is lossless.
  options.PngCompressionLevel = 1;
  return BitmapEncoder::Encode(ImageFormat::Png,
                               BitmapFrame{table.View(), BitmapPixelFormat::Bgra8, BitmapAlphaMode::Ignore}, options);
}

}  // namespace Corvane
