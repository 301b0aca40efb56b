#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "platform/imaging/BitmapDecoder.h"
#include "platform/imaging/PixelBuffer.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Object.h"

namespace Platform::Imaging {

// A bitmap whose premultiplied BGRA pixels the program writes directly. Setting a source decodes
// a picture into it and adopts the picture's size. Not synchronised: one thread at a time.
class WriteableBitmap : public Runtime::Object {
 public:
  // Transparent black.
  WriteableBitmap(std::uint32_t pixelWidth, std::uint32_t pixelHeight);

  std::uint32_t PixelWidth() const noexcept { return pixels_.Width(); }
  std::uint32_t PixelHeight() const noexcept { return pixels_.Height(); }
  // The live pixels: writes show at the next Invalidate.
  Imaging::PixelBuffer& PixelBuffer() noexcept { return pixels_; }
  const Imaging::PixelBuffer& PixelBuffer() const noexcept { return pixels_; }

  // Decodes the picture at its own size and invalidates. A failure (see BitmapDecoder) leaves the
  // bitmap as it was.
  void SetSource(std::span<const std::uint8_t> encoded);
  void SetSource(const BitmapDecoder& decoder);
  // Takes pixels that are already decoded, and invalidates.
  void SetSource(Imaging::PixelBuffer pixels);

  // Tells whoever shows the bitmap that its pixels changed.
  void Invalidate() { Invalidated(); }
  Runtime::Event<> Invalidated;

 private:
  Imaging::PixelBuffer pixels_;
};

}  // namespace Platform::Imaging
