#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/corvane/KernelRegistry.h"

namespace Corvane {

// A picture handed to a session, kept as a copy.
class ImageWrapper {
 public:
  std::int32_t Width() const noexcept { return data_->width; }
  std::int32_t Height() const noexcept { return data_->height; }
  const std::shared_ptr<const KernelData>& Data() const noexcept { return data_; }

 protected:
  ImageWrapper() = default;
  ~ImageWrapper() = default;
  std::shared_ptr<const KernelData> data_;
};

// 32-bit BGRA premultiplied rows, kept back to back. Width or height below 1, rowBytes below
// 4 × width, fewer than height × rowBytes bytes, or a size beyond the imaging limits raise
// ArgumentException and nothing is kept.
class ImageWrapperARGB : public ImageWrapper {
 public:
  ImageWrapperARGB(std::int32_t width, std::int32_t height, std::int32_t rowBytes,
                   std::span<const std::uint8_t> bytes);
};

// The same picture kept as one byte a pixel: the luma 0.299 R + 0.587 G + 0.114 B of the straight
// colour, rounded (transparent pixels are 0). Arguments are checked as ImageWrapperARGB's.
class ImageWrapper8 : public ImageWrapper {
 public:
  ImageWrapper8(std::int32_t width, std::int32_t height, std::int32_t rowBytes,
                std::span<const std::uint8_t> bytes);
};

// The effect-file reader. An effect file is a PNG of 64 × 4096 holding a colour table (README.md);
// MakePng gives that table back as an 8-bit RGB PNG. Keeps no state: any number of threads may
// call it at once.
class ImageWrapperRGB {
 public:
  static constexpr std::int32_t TableWidth = 64;
  static constexpr std::int32_t TableHeight = 4096;
  static constexpr std::size_t MaxFileSize = std::size_t{16} << 20;

  ImageWrapperRGB() = default;

  // FormatException for anything but a PNG of exactly 64 × 4096 of at most MaxFileSize bytes.
  std::vector<std::uint8_t> MakePng(std::span<const std::uint8_t> bytes) const;
};

}  // namespace Corvane
