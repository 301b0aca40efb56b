/*
 * Turns encoded bytes into a decoder, then into pixels, and replaces pixels_ only at the end, so a
 * decoding exception leaves the old picture.
 */
#include "platform/imaging/WriteableBitmap.h"

#include <utility>

namespace Platform::Imaging {

WriteableBitmap::WriteableBitmap(std::uint32_t pixelWidth, std::uint32_t pixelHeight)
    : pixels_(pixelWidth, pixelHeight) {}

void WriteableBitmap::SetSource(std::span<const std::uint8_t> encoded) {
  SetSource(BitmapDecoder::Create(encoded));
}

void WriteableBitmap::SetSource(const BitmapDecoder& decoder) { SetSource(decoder.GetPixels()); }

void WriteableBitmap::SetSource(Imaging::PixelBuffer pixels) {
  pixels_ = std::move(pixels);
  // Must follow the move, so handlers find the new size and pixels.
  Invalidate();
}

}  // namespace Platform::Imaging
