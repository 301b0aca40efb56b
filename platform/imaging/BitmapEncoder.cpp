/*
 * Checks a frame, encodes it in memory as PNG or JPEG, and returns the bytes or passes them to a
 * stream or a file. The other forms and Transcode all go through the Encode that returns bytes, so
 * Validate runs before a codec sees the frame. Encoding ends before writing begins, so a rejected
 * frame leaves the stream or file untouched.
 */
#include "platform/imaging/BitmapEncoder.h"

#include <cmath>
#include <ostream>
#include <string>

#include "platform/storage/AtomicFile.h"
#include "platform/imaging/JpegCodec.h"
#include "platform/imaging/PngCodec.h"
#include "platform/runtime/Exceptions.h"

namespace Platform::Imaging {

namespace {
// Throws at the first rule broken. The options are checked whatever the format, so a JPEG quality
// of 0 fails a PNG call too.
void Validate(ImageFormat format, const BitmapFrame& frame, const EncoderOptions& options) {
  if (format == ImageFormat::Bmp) throw Runtime::NotSupportedException("BMP images are read, never written.");
  const ConstPixelView& pixels = frame.Pixels;
  if (pixels.Width == 0 || pixels.Height == 0)
    throw Runtime::ArgumentException("An image to encode needs at least one pixel.", "frame");
  // The stride counts bytes: 100 pixels need at least 400, and padding beyond that is fine. The
  // width is widened first because at 2^30 pixels a 32-bit product would wrap to 0.
  if (!pixels.Data || pixels.Stride < std::size_t{pixels.Width} * 4)
    throw Runtime::ArgumentException("The frame's pixels have no data or a stride shorter than their rows.", "frame");
  // A NaN compares false with everything and would pass the test against zero, hence the separate
  // test for finite values.
  for (double dpi : {frame.DpiX, frame.DpiY})
    if (!std::isfinite(dpi) || dpi <= 0.0)
      throw Runtime::ArgumentOutOfRangeException("frame", "The resolution must be a positive number of DPI.");
  if (format == ImageFormat::Jpeg && (pixels.Width > Detail::JpegMaxSide || pixels.Height > Detail::JpegMaxSide))
    throw Runtime::ArgumentOutOfRangeException(
        "frame", "A JPEG image holds at most " + std::to_string(Detail::JpegMaxSide) + " pixels a side.");
  if (options.JpegQuality && (*options.JpegQuality < 1 || *options.JpegQuality > 100))
    throw Runtime::ArgumentOutOfRangeException("options", "The JPEG quality runs from 1 to 100.");
  if (options.PngCompressionLevel && (*options.PngCompressionLevel < 0 || *options.PngCompressionLevel > 9))
    throw Runtime::ArgumentOutOfRangeException("options", "The PNG compression level runs from 0 to 9.");
}
}  // namespace

std::vector<std::uint8_t> BitmapEncoder::Encode(ImageFormat format, const BitmapFrame& frame,
                                                const EncoderOptions& options) {
  Validate(format, frame, options);
  // Validate has ruled out BMP, so what is not PNG is JPEG here.
  return format == ImageFormat::Png ? Detail::EncodePng(frame, options) : Detail::EncodeJpeg(frame, options);
}

void BitmapEncoder::Encode(std::ostream& stream, ImageFormat format, const BitmapFrame& frame,
                           const EncoderOptions& options) {
  std::vector<std::uint8_t> encoded = Encode(format, frame, options);
  stream.write(reinterpret_cast<const char*>(encoded.data()), static_cast<std::streamsize>(encoded.size()));
  if (!stream) throw Runtime::IOException("The encoded image could not be written to the stream.");
}

void BitmapEncoder::EncodeToFile(const std::filesystem::path& path, ImageFormat format, const BitmapFrame& frame,
                                 const EncoderOptions& options) {
  Storage::AtomicFile::Write(path, Encode(format, frame, options));
}

std::vector<std::uint8_t> BitmapEncoder::Transcode(const BitmapDecoder& decoder, const BitmapTransform& transform,
                                                   std::optional<ImageFormat> format, const EncoderOptions& options) {
  PixelBuffer pixels = decoder.GetPixels(transform);
  // The frame only views `pixels`, which must therefore live until Encode returns.
  BitmapFrame frame{pixels.View(), BitmapPixelFormat::Bgra8, BitmapAlphaMode::Premultiplied, decoder.DpiX(),
                    decoder.DpiY()};
  // A BMP source is written as PNG: lossless, and a container this layer writes.
  const ImageFormat kept = decoder.Format() == ImageFormat::Bmp ? ImageFormat::Png : decoder.Format();
  // An explicit Bmp in `format` is still refused by Validate, though only after the source has
  // been decoded.
  return Encode(format.value_or(kept), frame, options);
}

}  // namespace Platform::Imaging
