#pragma once

#include <cstdint>

#include "platform/imaging/BitmapTransform.h"
#include "platform/imaging/PixelBuffer.h"

namespace Platform::Imaging {

// Resizes premultiplied BGRA with a separable filter. When shrinking, the filter widens with the
// scale, so every source pixel contributes and fine detail averages out instead of aliasing.
// Working on premultiplied colour keeps transparent pixels from bleeding their colour into
// their neighbours.
class Resampler {
 public:
  // Both target sides must be at least 1.
  static PixelBuffer Resize(ConstPixelView source, std::uint32_t width, std::uint32_t height,
                            InterpolationMode mode = InterpolationMode::Cubic);
  // Into a target someone else owns (its size is the size wanted).
  static void Resize(ConstPixelView source, const PixelView& target,
                     InterpolationMode mode = InterpolationMode::Cubic);
};

}  // namespace Platform::Imaging
