/*
 * Creates, moves and copies owned blocks of 4-byte pixels. A new image's size is checked first,
 * then its block is taken from the pixel memory, zeroed or with undefined contents; an image
 * without pixels holds null instead. The block's size travels in its deleter, because freeing
 * needs it again.
 */
#include "platform/imaging/PixelBuffer.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "platform/imaging/ImageLimits.h"
#include "platform/runtime/PixelMemory.h"

namespace Platform::Imaging {

PixelBuffer::PixelBuffer(std::uint32_t width, std::uint32_t height)
    : width_(width), height_(height) {
  ImageLimits::Check(width, height);
  // Widened before multiplying, so the product is not formed in 32 bits: 40000 × 30000 × 4 is
  // 4,800,000,000, which would wrap there.
  const std::size_t size = std::size_t{width} * height * 4;
  if (size > 0) bytes_ = Storage(Runtime::PixelMemory::Allocate(size, Runtime::PixelMemory::Contents::Zeroed), Release{size});
}

void PixelBuffer::Release::operator()(std::uint8_t* bytes) const noexcept { Runtime::PixelMemory::Free(bytes, size); }

// Photos' buffers come from the shared pixel memory: huge pages and a pool of freed buffers
// instead of fresh pages faulted in one by one.
PixelBuffer::Storage PixelBuffer::Allocate(std::size_t size) {
  if (size == 0) return nullptr;
  return Storage(Runtime::PixelMemory::Allocate(size, Runtime::PixelMemory::Contents::Undefined), Release{size});
}

PixelBuffer::PixelBuffer(std::uint32_t width, std::uint32_t height, Storage bytes)
    : width_(width), height_(height), bytes_(std::move(bytes)) {}

PixelBuffer::PixelBuffer(PixelBuffer&& other) noexcept
    : width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)),
      bytes_(std::move(other.bytes_)) {}

PixelBuffer& PixelBuffer::operator=(PixelBuffer&& other) noexcept {
  width_ = std::exchange(other.width_, 0);
  height_ = std::exchange(other.height_, 0);
  // Frees the block held so far, with its own size, before the other's size replaces it in the
  // deleter.
  bytes_ = std::move(other.bytes_);
  return *this;
}

PixelBuffer PixelBuffer::Uninitialized(std::uint32_t width, std::uint32_t height) {
  ImageLimits::Check(width, height);
  return PixelBuffer(width, height, Allocate(std::size_t{width} * height * 4));
}

PixelBuffer PixelBuffer::Clone() const { return CopyFrom(View()); }

PixelBuffer PixelBuffer::CopyFrom(ConstPixelView view) {
  PixelBuffer copy = Uninitialized(view.Width, view.Height);
  // Row by row, since the view's stride may exceed 4 × Width; padding is not copied.
  for (std::uint32_t y = 0; y < view.Height; ++y) std::memcpy(copy.Row(y), view.Row(y), copy.Stride());
  return copy;
}

}  // namespace Platform::Imaging
