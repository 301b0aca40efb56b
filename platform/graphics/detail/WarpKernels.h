#pragma once

#include <array>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Types.h"

namespace Platform::Graphics::detail {

// Maps an output point [X Y 1] to homogeneous source coordinates (row vectors); the third
// coordinate is 1 / w of the point, so it is positive exactly in front of the viewer.
using Homography = std::array<std::array<double, 3>, 3>;

// Each kernel writes every pixel of `destination`, whose pixel (0, 0) is output pixel `origin`.

// One pixel at a time in double precision: the reference the others are tested against.
void WarpPlain(const Bitmap& source, const Homography& inverse, Bitmap& destination,
               PointI origin, InterpolationMode mode);

// Colour bitmaps, bilinear: rows stepped incrementally, the four taps blended in 16-bit lanes.
void WarpProjective(const Bitmap& source, const Homography& inverse, Bitmap& destination,
                    PointI origin);

// 2D transforms through pixman; false when the transform does not fit its 16.16 fixed point.
bool WarpWithPixman(const Bitmap& source, const Homography& inverse, Bitmap& destination,
                    PointI origin, InterpolationMode mode);

}  // namespace Platform::Graphics::detail
