#pragma once

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/PixelRegion.h"

namespace Platform::Graphics::detail {

// The vignette's ellipse and colour in pixels of the output. With u, v a pixel centre's offsets
// from (cx, cy) over (hx, hy) and ρ = √((u² + v²) / 2), a pixel moves toward the colour by
// strength × smoothstep((ρ − inner) / (1 − inner)); pixels well inside the inner ellipse stay.
struct VignetteShape {
  double cx = 0;
  double cy = 0;
  double hx = 1;
  double hy = 1;
  double inner = 1;
  double strength = 0;
  double colour[3] = {};  // blue, green, red, each times the colour's alpha
};

// Writes all of `out`, which covers `rect`; the input is transparent outside its region.
void VignettePixels(const PixelRegion& in, Bitmap& out, const RectI& rect, const VignetteShape& shape);
// The same, one pixel at a time; the fast version gives the same bytes at every level of Simd.h.
void VignettePixelsReference(const PixelRegion& in, Bitmap& out, const RectI& rect, const VignetteShape& shape);

}  // namespace Platform::Graphics::detail
