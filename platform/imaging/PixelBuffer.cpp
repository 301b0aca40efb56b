#include "platform/imaging/PixelBuffer.h"

#include <cstring>
#include <utility>

#include "platform/imaging/ImageLimits.h"

namespace Platform::Imaging {

PixelBuffer::PixelBuffer(std::uint32_t width, std::uint32_t height)
    : PixelBuffer(Uninitialized(width, height)) {
  if (!Empty()) std::memset(bytes_.get(), 0, Size());
}

PixelBuffer::PixelBuffer(std::uint32_t width, std::uint32_t height, std::unique_ptr<std::uint8_t[]> bytes)
    : width_(width), height_(height), bytes_(std::move(bytes)) {}

PixelBuffer::PixelBuffer(PixelBuffer&& other) noexcept
    : width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)),
      bytes_(std::move(other.bytes_)) {}

PixelBuffer& PixelBuffer::operator=(PixelBuffer&& other) noexcept {
  width_ = std::exchange(other.width_, 0);
  height_ = std::exchange(other.height_, 0);
  bytes_ = std::move(other.bytes_);
  return *this;
}

PixelBuffer PixelBuffer::Uninitialized(std::uint32_t width, std::uint32_t height) {
  ImageLimits::Check(width, height);
  std::size_t size = std::size_t{width} * height * 4;
  return PixelBuffer(width, height,
                     size ? std::make_unique_for_overwrite<std::uint8_t[]>(size) : nullptr);
}

PixelBuffer PixelBuffer::Clone() const { return CopyFrom(View()); }

PixelBuffer PixelBuffer::CopyFrom(ConstPixelView view) {
  PixelBuffer copy = Uninitialized(view.Width, view.Height);
  for (std::uint32_t y = 0; y < view.Height; ++y) std::memcpy(copy.Row(y), view.Row(y), copy.Stride());
  return copy;
}

}  // namespace Platform::Imaging
