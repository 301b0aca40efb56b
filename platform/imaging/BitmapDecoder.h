#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <span>
#include <vector>

#include "platform/imaging/BitmapFrame.h"
#include "platform/imaging/BitmapTransform.h"
#include "platform/imaging/ImageFormat.h"
#include "platform/imaging/PixelBuffer.h"

namespace Platform::Imaging {

// An encoded PNG, JPEG or BMP picture whose header has been read: its size and resolution are known
// before any pixel is decoded. Pixels come out as premultiplied BGRA. Only the first image of a
// file is read. A JPEG comes out as it is to be shown: turned and mirrored as its EXIF orientation
// says (its size is the turned one), its colours through its ICC profile into sRGB; one without a
// profile is read as sRGB.
//
// Creating a decoder fails with a FormatException for empty data, another container (named in
// the message) or a damaged header, and with a NotSupportedException for a size beyond
// ImageLimits. Decoding fails with a FormatException when the data is damaged or cut short.
// Decoders are independent of each other: several may work on different threads at once.
class BitmapDecoder {
 public:
  static BitmapDecoder Create(std::vector<std::uint8_t> encoded);
  static BitmapDecoder Create(std::span<const std::uint8_t> encoded);
  // Reads the whole stream from its current position.
  static BitmapDecoder Create(std::istream& stream);
  // FileNotFoundException when the file is missing, IOException when it cannot be read.
  static BitmapDecoder CreateFromFile(const std::filesystem::path& path);

  ImageFormat Format() const noexcept { return format_; }
  std::uint32_t PixelWidth() const noexcept { return width_; }
  std::uint32_t PixelHeight() const noexcept { return height_; }
  double DpiX() const noexcept { return dpiX_; }
  double DpiY() const noexcept { return dpiY_; }

  // The picture at its own size.
  PixelBuffer GetPixels() const;
  // The picture at its own size with its alpha read as `alphaMode` says: Straight keeps the stored
  // colours beside their alpha, Ignore keeps the stored colours and makes every pixel opaque.
  PixelBuffer GetPixels(BitmapAlphaMode alphaMode) const;
  // The picture at the transform's size. A JPEG shrunk to half or less is decoded at a reduced
  // size first, which is much faster and averages like a good filter.
  PixelBuffer GetPixels(const BitmapTransform& transform) const;

 private:
  explicit BitmapDecoder(std::vector<std::uint8_t> encoded);
  PixelBuffer DecodeJpeg(int eighths) const;

  std::vector<std::uint8_t> encoded_;
  ImageFormat format_ = ImageFormat::Png;
  std::uint32_t width_ = 0;
  std::uint32_t height_ = 0;
  double dpiX_ = 96.0;
  double dpiY_ = 96.0;
  int orientation_ = 1;
};

}  // namespace Platform::Imaging
