#pragma once

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Matrix3x2.h"
#include "platform/graphics/Types.h"

namespace Platform::Graphics {

// Lays one stamp into a bitmap: the source warped by an affine transform of pixels, sampled
// as Resampler::Warp samples (bilinear at output pixel centres, transparent beyond the source's
// edges, so edges come out soft), each premultiplied pixel multiplied channel by channel by
// `factor`, then composed source-over. One pass, no effect objects and no allocation, for
// brushes that lay thousands of stamps: a tint and an opacity fold into the factor.
class StampCompositor {
 public:
  // Both bitmaps are colour bitmaps and different; a transform that cannot be inverted draws
  // nothing. `factor` holds premultiplied multipliers in 0 … 1 (b, g, r, a order of ColorF's
  // fields does not matter: each channel takes its own).
  static void Draw(const Bitmap& source, const Matrix3x2& transform, const ColorF& factor, Bitmap& target);
  // The whole pixels of the target the stamp may touch.
  static RectI Bounds(const Bitmap& source, const Matrix3x2& transform, const Bitmap& target);
};

}  // namespace Platform::Graphics
