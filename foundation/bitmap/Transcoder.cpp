/*
 * Runs decoding, scaling and encoding as pool tasks over shared picture bytes. A transcode decodes
 * the source, picks a target size if the request asks for one, and hands the resulting pixels to
 * the same encoding step that already decoded pixels use. No state is kept between calls.
 */
#include "foundation/bitmap/Transcoder.h"

#include <cmath>
#include <span>
#include <string>
#include <utility>

#include "platform/imaging/BitmapDecoder.h"
#include "platform/imaging/BitmapEncoder.h"
#include "platform/imaging/ImageLimits.h"
#include "platform/runtime/Exceptions.h"

namespace Lumiva::Bitmap {

using namespace Platform::Imaging;
// A return type written before `Transcoder::` is looked up in the namespace, so the alias inside
// the class does not serve here.
template <class T>
using Task = Platform::Threading::Task<T>;

namespace {

std::uint32_t TargetSide(double side) {
  const double whole = std::trunc(side);
  // Written as a negated comparison so that NaN is refused too. A side of 1.9 gives 1, while 0.9
  // truncates to 0 and throws.
  if (!(whole >= 1) || whole > ImageLimits::MaxSide)
    throw Platform::Runtime::ArgumentOutOfRangeException(
        "size", "A picture is scaled to at least 1 and at most " + std::to_string(ImageLimits::MaxSide) +
                    " whole pixels a side.");
  return static_cast<std::uint32_t>(whole);
}

EncodedBytes Encode(ConstPixelView pixels, ImageFormat format, const EncoderOptions& options, double dpi = Transcoder::Dpi) {
  // Premultiplied is what the pixels are: PNG then stores true straight alpha, JPEG drops it.
  BitmapFrame frame{pixels, BitmapPixelFormat::Bgra8, BitmapAlphaMode::Premultiplied, dpi, dpi};
  return std::make_shared<const std::vector<std::uint8_t>>(BitmapEncoder::Encode(format, frame, options));
}

EncodedBytes Transcode(const std::vector<std::uint8_t>& source, const ScaleRequest& scale, ImageFormat format,
                       const EncoderOptions& options, double dpi) {
  BitmapDecoder decoder = BitmapDecoder::Create(std::span<const std::uint8_t>(source));
  BitmapTransform transform;
  // Multiplied as doubles, so large sides cannot wrap an integer. A limit of -1 is below any pixel
  // count and therefore always scales; a count equal to the limit does not. The sides are checked
  // only in here, which lets a default request carry 0 by 0.
  if (static_cast<double>(decoder.PixelWidth()) * decoder.PixelHeight() > scale.AbovePixels) {
    transform.ScaledWidth = TargetSide(scale.Width);
    transform.ScaledHeight = TargetSide(scale.Height);
  }
  PixelBuffer pixels = decoder.GetPixels(transform);
  return Encode(pixels.View(), format, options, dpi);
}

}  // namespace

Task<EncodedBytes> Transcoder::TranscodeAsync(EncodedBytes source, ScaleRequest scale, ImageFormat format,
                                              EncoderOptions options, double dpi) {
  // The task holds its own share of the source, so the bytes outlive the caller's pointer.
  return Task<void>::Run([source = std::move(source), scale, format, options, dpi] {
    return Transcode(*source, scale, format, options, dpi);
  });
}

Task<EncodedBytes> Transcoder::EncodeAsync(std::shared_ptr<const PixelBuffer> pixels, ImageFormat format,
                                           EncoderOptions options) {
  return Task<void>::Run([pixels = std::move(pixels), format, options] { return Encode(pixels->View(), format, options); });
}

Task<std::shared_ptr<PixelBuffer>> Transcoder::DecodeAsync(EncodedBytes source) {
  return Task<void>::Run([source = std::move(source)] {
    return std::make_shared<PixelBuffer>(BitmapDecoder::Create(std::span<const std::uint8_t>(*source)).GetPixels());
  });
}

}  // namespace Lumiva::Bitmap
