/*
 * Reads a picture's header once, at construction, and decodes its pixels afresh from the kept
 * bytes at each request. The Create overloads gather the bytes in their own ways and end in the
 * one constructor, which settles format, orientation and shown size. GetPixels picks the codec by
 * format, and JPEG goes through DecodeJpeg, which can decode at a reduced size and turns the
 * result. The transform overload resamples only when the decoded size still differs from the one
 * asked for.
 */
#include "platform/imaging/BitmapDecoder.h"

#include <istream>
#include <iterator>
#include <utility>

#include "platform/imaging/BmpCodec.h"
#include "platform/imaging/ExifOrientation.h"
#include "platform/imaging/FileIo.h"
#include "platform/imaging/ImageLimits.h"
#include "platform/imaging/JpegCodec.h"
#include "platform/imaging/PngCodec.h"
#include "platform/imaging/Resampler.h"
#include "platform/runtime/Exceptions.h"

namespace Platform::Imaging {

BitmapDecoder::BitmapDecoder(std::vector<std::uint8_t> encoded) : encoded_(std::move(encoded)) {
  format_ = DetectImageFormat(encoded_);
  // Whatever is neither PNG nor BMP goes to the JPEG reader, so a new format needs its own branch
  // here and in GetPixels.
  Detail::ImageInfo info = format_ == ImageFormat::Png    ? Detail::ReadPngInfo(encoded_)
                           : format_ == ImageFormat::Bmp ? Detail::ReadBmpInfo(encoded_)
                                                         : Detail::ReadJpegInfo(encoded_);
  orientation_ = info.Orientation;
  // A picture stored as 4000 x 3000 whose orientation swaps sides is reported as 3000 x 4000, and
  // its two resolutions trade places with the sides.
  const bool swap = Detail::SwapsSides(orientation_);
  width_ = swap ? info.Height : info.Width;
  height_ = swap ? info.Width : info.Height;
  dpiX_ = swap ? info.DpiY : info.DpiX;
  dpiY_ = swap ? info.DpiX : info.DpiY;
}

BitmapDecoder BitmapDecoder::Create(std::vector<std::uint8_t> encoded) { return BitmapDecoder(std::move(encoded)); }

BitmapDecoder BitmapDecoder::Create(std::span<const std::uint8_t> encoded) {
  return BitmapDecoder(std::vector<std::uint8_t>(encoded.begin(), encoded.end()));
}

BitmapDecoder BitmapDecoder::Create(std::istream& stream) {
  std::vector<std::uint8_t> encoded{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
  if (stream.bad()) throw Runtime::IOException("The image stream could not be read.");
  return BitmapDecoder(std::move(encoded));
}

BitmapDecoder BitmapDecoder::CreateFromFile(const std::filesystem::path& path) {
  return BitmapDecoder(Detail::ReadAllBytes(path));
}

PixelBuffer BitmapDecoder::GetPixels() const { return GetPixels(BitmapAlphaMode::Premultiplied); }

PixelBuffer BitmapDecoder::GetPixels(BitmapAlphaMode alphaMode) const {
  if (format_ == ImageFormat::Png) {
    PixelBuffer pixels = PixelBuffer::Uninitialized(width_, height_);
    Detail::DecodePng(encoded_, pixels.View(), alphaMode);
    return pixels;
  }
  if (format_ == ImageFormat::Bmp) {
    PixelBuffer pixels = PixelBuffer::Uninitialized(width_, height_);
    Detail::DecodeBmp(encoded_, pixels.View(), alphaMode);
    return pixels;
  }
  // Eight eighths is the full size. JPEG has no alpha, so alphaMode plays no part.
  return DecodeJpeg(8);
}

// The JPEG at eighths / 8 of its size, turned as its orientation says.
PixelBuffer BitmapDecoder::DecodeJpeg(int eighths) const {
  const bool swap = Detail::SwapsSides(orientation_);
  // The members hold the shown sides, so they are swapped back: the codec fills a buffer laid out
  // as stored, and Orient turns it afterwards.
  const Detail::ImageInfo stored{swap ? height_ : width_, swap ? width_ : height_, dpiX_, dpiY_};
  const Detail::ImageInfo size = Detail::ScaledJpegSize(stored, eighths);
  PixelBuffer pixels = PixelBuffer::Uninitialized(size.Width, size.Height);
  Detail::DecodeJpeg(encoded_, eighths, pixels.View());
  return Detail::Orient(std::move(pixels), orientation_);
}

PixelBuffer BitmapDecoder::GetPixels(const BitmapTransform& transform) const {
  // Each side falls back on its own: 0 x 100 asked of an 800 x 600 picture gives 800 x 100, not a
  // width in proportion.
  const std::uint32_t width = transform.ScaledWidth ? transform.ScaledWidth : width_;
  const std::uint32_t height = transform.ScaledHeight ? transform.ScaledHeight : height_;
  ImageLimits::Check(width, height);
  if (width == width_ && height == height_) return GetPixels();
  PixelBuffer decoded;
  if (format_ == ImageFormat::Jpeg) {
    // The smallest of libjpeg's fast reduced sizes (1/8, 1/4, 1/2) that still covers the target.
    // Sizes as shown: turning swaps both sides alike.
    int eighths = 8;
    Detail::ImageInfo full{width_, height_, dpiX_, dpiY_};
    // Going upwards makes the first fit the smallest. For 4000 x 3000 and a target of 900 x 700,
    // 1/8 gives 500 x 375, too small; 1/4 gives 1000 x 750 and is taken, which leaves the
    // resampler a slight shrink.
    for (int candidate : {1, 2, 4}) {
      Detail::ImageInfo reduced = Detail::ScaledJpegSize(full, candidate);
      if (reduced.Width >= width && reduced.Height >= height) {
        eighths = candidate;
        break;
      }
    }
    decoded = DecodeJpeg(eighths);
  } else {
    decoded = GetPixels();
  }
  if (decoded.Width() == width && decoded.Height() == height) return decoded;
  return Resampler::Resize(decoded.View(), width, height, transform.Interpolation);
}

}  // namespace Platform::Imaging
