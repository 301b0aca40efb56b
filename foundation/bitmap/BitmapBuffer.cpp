/*
 * Resolves a buffer to its bytes from a live bitmap, an owned vector or nothing.
 */
#include "foundation/bitmap/BitmapBuffer.h"

#include <utility>

#include "platform/imaging/WriteableBitmap.h"

namespace Lumiva::Bitmap {

BitmapBuffer::BitmapBuffer(std::shared_ptr<Platform::Imaging::WriteableBitmap> bitmap) : bitmap_(std::move(bitmap)) {}

BitmapBuffer::BitmapBuffer(std::vector<std::uint8_t> bytes)
    : bytes_(std::make_shared<std::vector<std::uint8_t>>(std::move(bytes))) {}

std::span<std::uint8_t> BitmapBuffer::Bytes() const {
  // Fetched anew on every call, so the span follows the bitmap's present pixels.
  if (bitmap_) return bitmap_->PixelBuffer().Bytes();
  if (bytes_) return *bytes_;
  return {};
}

}  // namespace Lumiva::Bitmap
