#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Platform::Imaging {
class WriteableBitmap;
}

namespace Lumiva::Bitmap {

// The pixel bytes of a bitmap (premultiplied BGRA, rows back to back) as BitmapBin hands them
// out. Over a writeable bitmap it is the bitmap's live buffer: writes show in the bitmap, and it
// follows the bitmap when a new source replaces its pixels. Otherwise it owns its bytes. It keeps
// what it reads alive. A default one is null.
class BitmapBuffer {
 public:
  BitmapBuffer() = default;
  explicit BitmapBuffer(std::shared_ptr<Platform::Imaging::WriteableBitmap> bitmap);
  explicit BitmapBuffer(std::vector<std::uint8_t> bytes);

  explicit operator bool() const noexcept { return bitmap_ || bytes_; }
  std::span<std::uint8_t> Bytes() const;
  std::size_t Length() const { return Bytes().size(); }

 private:
  std::shared_ptr<Platform::Imaging::WriteableBitmap> bitmap_;
  std::shared_ptr<std::vector<std::uint8_t>> bytes_;
};

}  // namespace Lumiva::Bitmap
