#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "TestPictures.h"
#include "platform/graphics/Effect.h"
#include "platform/graphics/detail/Simd.h"

namespace Platform::Graphics::Testing {

// A bitmap of `width` × (pixels / width) premultiplied pixels, row by row.
std::shared_ptr<Bitmap> BitmapOf(std::uint32_t width, const std::vector<Bgra>& pixels);
// Valid premultiplied pixels from a fixed seed; opaque unless translucent.
std::shared_ptr<Bitmap> Noise(SizeU size, std::uint32_t seed, bool translucent = true);
// A photo-like picture: gradients, hard edges, a thin line and translucent corners.
std::shared_ptr<Bitmap> Scene(SizeU size);

// A new effect of kind E over `input`.
template <class E>
std::shared_ptr<E> On(std::shared_ptr<Image> input) {
  auto effect = E::Create();
  effect->SetInput(0, std::move(input));
  return effect;
}

// The pixel at (x, y) of the effect's pixel space; transparent outside the region.
Bgra At(const PixelRegion& region, std::int32_t x, std::int32_t y);
// The whole output at 96 DPI.
PixelRegion Whole(const Effect& effect);

// The largest channel difference between two regions over `rect`.
int MaxDifference(const PixelRegion& a, const PixelRegion& b, const RectI& rect);

// Every level of vector kernels this processor runs, narrowest first.
std::vector<detail::SimdLevel> SimdLevels();

// Kernels run at `level` at most while it lives.
class SimdLevelCap {
 public:
  explicit SimdLevelCap(detail::SimdLevel level) { detail::LimitSimdLevel(level); }
  ~SimdLevelCap() { detail::LimitSimdLevel(std::nullopt); }
  SimdLevelCap(const SimdLevelCap&) = delete;
  SimdLevelCap& operator=(const SimdLevelCap&) = delete;
};

}  // namespace Platform::Graphics::Testing
