#include "platform/imaging/BitmapDecoder.h"

#include <istream>
#include <iterator>
#include <utility>

#include "platform/imaging/FileIo.h"
#include "platform/imaging/ImageLimits.h"
#include "platform/imaging/JpegCodec.h"
#include "platform/imaging/PngCodec.h"
#include "platform/imaging/Resampler.h"
#include "platform/runtime/Exceptions.h"

namespace Platform::Imaging {

BitmapDecoder::BitmapDecoder(std::vector<std::uint8_t> encoded) : encoded_(std::move(encoded)) {
  format_ = DetectImageFormat(encoded_);
  Detail::ImageInfo info = format_ == ImageFormat::Png ? Detail::ReadPngInfo(encoded_) : Detail::ReadJpegInfo(encoded_);
  width_ = info.Width;
  height_ = info.Height;
  dpiX_ = info.DpiX;
  dpiY_ = info.DpiY;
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
  PixelBuffer pixels = PixelBuffer::Uninitialized(width_, height_);
  if (format_ == ImageFormat::Png)
    Detail::DecodePng(encoded_, pixels.View(), alphaMode);
  else
    Detail::DecodeJpeg(encoded_, 8, pixels.View());
  return pixels;
}

PixelBuffer BitmapDecoder::GetPixels(const BitmapTransform& transform) const {
  const std::uint32_t width = transform.ScaledWidth ? transform.ScaledWidth : width_;
  const std::uint32_t height = transform.ScaledHeight ? transform.ScaledHeight : height_;
  ImageLimits::Check(width, height);
  if (width == width_ && height == height_) return GetPixels();
  PixelBuffer decoded;
  if (format_ == ImageFormat::Jpeg) {
    // The smallest of libjpeg's fast reduced sizes (1/8, 1/4, 1/2) that still covers the target.
    int eighths = 8;
    Detail::ImageInfo full{width_, height_, dpiX_, dpiY_};
    for (int candidate : {1, 2, 4}) {
      Detail::ImageInfo reduced = Detail::ScaledJpegSize(full, candidate);
      if (reduced.Width >= width && reduced.Height >= height) {
        eighths = candidate;
        break;
      }
    }
    Detail::ImageInfo size = Detail::ScaledJpegSize(full, eighths);
    decoded = PixelBuffer::Uninitialized(size.Width, size.Height);
    Detail::DecodeJpeg(encoded_, eighths, decoded.View());
  } else {
    decoded = GetPixels();
  }
  if (decoded.Width() == width && decoded.Height() == height) return decoded;
  return Resampler::Resize(decoded.View(), width, height, transform.Interpolation);
}

}  // namespace Platform::Imaging
