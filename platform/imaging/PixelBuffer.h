#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace Platform::Imaging {

// Rows of 4-byte pixels that someone else owns, Stride bytes apart (Stride >= 4 × Width).
struct PixelView {
  std::uint8_t* Data = nullptr;
  std::uint32_t Width = 0;
  std::uint32_t Height = 0;
  std::size_t Stride = 0;

  std::uint8_t* Row(std::uint32_t y) const { return Data + y * Stride; }
};

struct ConstPixelView {
  const std::uint8_t* Data = nullptr;
  std::uint32_t Width = 0;
  std::uint32_t Height = 0;
  std::size_t Stride = 0;

  ConstPixelView() = default;
  ConstPixelView(const std::uint8_t* data, std::uint32_t width, std::uint32_t height, std::size_t stride)
      : Data(data), Width(width), Height(height), Stride(stride) {}
  ConstPixelView(const PixelView& view)  // NOLINT: a writable view reads as well
      : Data(view.Data), Width(view.Width), Height(view.Height), Stride(view.Stride) {}

  const std::uint8_t* Row(std::uint32_t y) const { return Data + y * Stride; }
};

// An image in the layout everything here draws with: 4 bytes a pixel in the order blue, green,
// red, alpha, colour premultiplied by alpha, rows back to back. Stride is 4 × Width, which is also
// the stride cairo wants for a 32-bit image, so a surface can be made over Data() as it is.
// Move-only: an accidental copy of a photo costs tens of megabytes.
class PixelBuffer {
 public:
  PixelBuffer() = default;
  // Transparent black. Sizes beyond ImageLimits are refused before anything is allocated.
  PixelBuffer(std::uint32_t width, std::uint32_t height);

  PixelBuffer(PixelBuffer&& other) noexcept;
  PixelBuffer& operator=(PixelBuffer&& other) noexcept;
  PixelBuffer(const PixelBuffer&) = delete;
  PixelBuffer& operator=(const PixelBuffer&) = delete;
  ~PixelBuffer() = default;

  // Contents left for the caller to fill: decoders and resamplers write every byte anyway.
  static PixelBuffer Uninitialized(std::uint32_t width, std::uint32_t height);

  std::uint32_t Width() const noexcept { return width_; }
  std::uint32_t Height() const noexcept { return height_; }
  std::size_t Stride() const noexcept { return std::size_t{width_} * 4; }
  std::size_t Size() const noexcept { return Stride() * height_; }
  bool Empty() const noexcept { return Size() == 0; }

  std::uint8_t* Data() noexcept { return bytes_.get(); }
  const std::uint8_t* Data() const noexcept { return bytes_.get(); }
  std::span<std::uint8_t> Bytes() noexcept { return {bytes_.get(), Size()}; }
  std::span<const std::uint8_t> Bytes() const noexcept { return {bytes_.get(), Size()}; }
  std::uint8_t* Row(std::uint32_t y) noexcept { return bytes_.get() + y * Stride(); }
  const std::uint8_t* Row(std::uint32_t y) const noexcept { return bytes_.get() + y * Stride(); }

  PixelView View() noexcept { return {bytes_.get(), width_, height_, Stride()}; }
  ConstPixelView View() const noexcept { return {bytes_.get(), width_, height_, Stride()}; }

  PixelBuffer Clone() const;
  // A copy of any view (stride and all) in this layout; the view must already hold premultiplied BGRA.
  static PixelBuffer CopyFrom(ConstPixelView view);

 private:
  struct Release {
    Release() noexcept {}
    explicit Release(std::size_t bytes) noexcept : size(bytes) {}
    std::size_t size = 0;
    void operator()(std::uint8_t* bytes) const noexcept;
  };
  using Storage = std::unique_ptr<std::uint8_t[], Release>;

  PixelBuffer(std::uint32_t width, std::uint32_t height, Storage bytes);
  static Storage Allocate(std::size_t size);

  std::uint32_t width_ = 0;
  std::uint32_t height_ = 0;
  Storage bytes_;
};

}  // namespace Platform::Imaging
