#pragma once

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/PixelRegion.h"

namespace Platform::Graphics::detail {

// Unsharp masking with a 3×3 binomial blur: where a colour channel differs from its blur by
// more than `threshold` sixteenths, it moves `amount` times the difference away from it, rounded
// half away from zero and held to 0…alpha. The region's edge pixels stand in beyond it. Writes
// all of `out`, which covers `rect`; all transparent when `in` is empty.
void SharpenPixels(const PixelRegion& in, Bitmap& out, const RectI& rect, float amount, float threshold);
// The same, one pixel at a time; the fast version gives the same bytes at every level of Simd.h.
void SharpenPixelsReference(const PixelRegion& in, Bitmap& out, const RectI& rect, float amount, float threshold);

}  // namespace Platform::Graphics::detail
