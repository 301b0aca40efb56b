#include "platform/imaging/PixelBuffer.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "platform/imaging/ImageLimits.h"

namespace Platform::Imaging {

PixelBuffer::PixelBuffer(std::uint32_t width, std::uint32_t height)
    : PixelBuffer(Uninitialized(width, height)) {
  if (!Empty()) std::memset(bytes_.get(), 0, Size());
}

namespace {
constexpr std::size_t HugePage = std::size_t{2} << 20;
}  // namespace

void PixelBuffer::Release::operator()(std::uint8_t* bytes) const noexcept { std::free(bytes); }

// A photo's buffer spans thousands of 4 KiB pages, and touching each for the first time costs a
// page fault; on 2 MiB pages the same buffer takes a few dozen. The kernel may decline the hint.
PixelBuffer::Storage PixelBuffer::Allocate(std::size_t size) {
  if (size == 0) return nullptr;
  void* bytes = nullptr;
  if (size >= HugePage) {
    std::size_t rounded = (size + HugePage - 1) / HugePage * HugePage;
    bytes = std::aligned_alloc(HugePage, rounded);
    if (bytes) ::madvise(bytes, rounded, MADV_HUGEPAGE);
  } else {
    bytes = std::malloc(size);
  }
  if (!bytes) throw std::bad_alloc();
  return Storage(static_cast<std::uint8_t*>(bytes));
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
  for (std::uint32_t y = 0; y < view.Height; ++y) std::memcpy(copy.Row(y), view.Row(y), copy.Stride());
  return copy;
}

}  // namespace Platform::Imaging
