#pragma once

#include <cstdint>

#include "platform/imaging/BitmapFrame.h"

// Row conversions shared by the codecs. Not for use outside the imaging module.
namespace Platform::Imaging::Detail {

// round(c × a / 255), exact for every byte pair.
inline std::uint8_t Premultiply(std::uint32_t c, std::uint32_t a) {
  std::uint32_t t = c * a + 128;
  return static_cast<std::uint8_t>((t + (t >> 8)) >> 8);
}

// round(c × 255 / a), at most 255; 0 where a is 0. Premultiply(Unpremultiply(c, a), a) == c for
// every c <= a, so premultiplied pixels survive a trip through straight alpha unchanged.
std::uint8_t Unpremultiply(std::uint8_t c, std::uint8_t a);

// Straight BGRA to premultiplied BGRA, in place.
void PremultiplyRow(std::uint8_t* bgra, std::uint32_t count);

// Any encoder input row to straight RGBA (4 bytes a pixel) or opaque RGB (3 bytes a pixel).
void ToStraightRgba(const std::uint8_t* source, std::uint8_t* rgba, std::uint32_t count,
                    BitmapPixelFormat format, BitmapAlphaMode alpha);
void ToRgb(const std::uint8_t* source, std::uint8_t* rgb, std::uint32_t count, BitmapPixelFormat format);

// CMYK as JPEG stores it to opaque BGRA, in place. Adobe writes the ink values inverted.
void CmykToBgraRow(std::uint8_t* pixels, std::uint32_t count, bool inverted);

// Lowers every colour byte to its pixel's alpha, so the row is valid premultiplied data.
void ClampToAlphaRow(std::uint8_t* bgra, std::uint32_t count);

}  // namespace Platform::Imaging::Detail
