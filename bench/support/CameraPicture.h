#pragma once

#include <cstdint>

#include "platform/imaging/PixelBuffer.h"

namespace Lumiva::Bench {

// A photo-like picture: smooth colour with some detail, as a camera gives, so that encoders work
// as hard as on a real photo.
inline Platform::Imaging::PixelBuffer CameraPicture(std::uint32_t width, std::uint32_t height) {
  Platform::Imaging::PixelBuffer picture(width, height);
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x) {
      auto* pixel = picture.Row(y) + 4 * x;
      pixel[0] = static_cast<std::uint8_t>(x / 16 + (x * y) % 7);
      pixel[1] = static_cast<std::uint8_t>(y / 12 + (x + y) % 5);
      pixel[2] = static_cast<std::uint8_t>((x + y) / 28);
      pixel[3] = 255;
    }
  return picture;
}

}  // namespace Lumiva::Bench
