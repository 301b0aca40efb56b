#pragma once

#include <array>
#include <cstdint>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Types.h"

namespace Platform::Graphics::detail {

// Maps an output point [X Y 1] to homogeneous source coordinates (row vectors); the third
// coordinate is 1 / w of the point, so it is positive exactly in front of the viewer.
using Homography = std::array<std::array<double, 3>, 3>;

// Each kernel writes every pixel of rows [rows.begin, rows.end) of `destination`, whose pixel
// (0, 0) is output pixel `origin`; rows are independent, so bands may run on several threads.
// The caller marks the destination dirty.
struct RowBand {
  std::uint32_t begin = 0;
  std::uint32_t end = 0;
};

// One pixel at a time in double precision: the reference the others are tested against.
void WarpPlain(const Bitmap& source, const Homography& inverse, Bitmap& destination,
               PointI origin, InterpolationMode mode, RowBand rows);

// Colour bitmaps, bilinear: rows stepped incrementally, the four taps blended in 16-bit lanes.
void WarpProjective(const Bitmap& source, const Homography& inverse, Bitmap& destination,
                    PointI origin, RowBand rows);

// 2D transforms through pixman; false when the transform does not fit its 16.16 fixed point.
// Also false for an empty band, so that callers can ask first.
bool WarpWithPixman(const Bitmap& source, const Homography& inverse, Bitmap& destination,
                    PointI origin, InterpolationMode mode, RowBand rows);

}  // namespace Platform::Graphics::detail
