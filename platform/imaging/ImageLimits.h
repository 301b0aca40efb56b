#pragma once

#include <cstdint>

namespace Platform::Imaging {

// The largest images the codecs and pixel buffers accept. A header that announces more is refused
// before any pixel memory is allocated, so a crafted file cannot make the process reserve
// gigabytes for an image that does not exist.
struct ImageLimits {
  // The side limit of the JPEG format, applied to every image.
  static constexpr std::uint32_t MaxSide = 65'535;
  // 2^28 pixels (16,384 × 16,384): 1 GiB of 32-bit pixels. Far above any photo a phone or a
  // camera takes today, far below what a header can claim.
  static constexpr std::uint64_t MaxPixelCount = std::uint64_t{1} << 28;

  static bool Fits(std::uint32_t width, std::uint32_t height) noexcept {
    return width <= MaxSide && height <= MaxSide &&
           std::uint64_t{width} * height <= MaxPixelCount;
  }
  // Raises NotSupportedException naming the size when it does not fit.
  static void Check(std::uint32_t width, std::uint32_t height);
};

}  // namespace Platform::Imaging
