#pragma once

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Matrix3x2.h"
#include "platform/graphics/Matrix4x4.h"
#include "platform/graphics/Types.h"

namespace Platform::Graphics {

// Warps a bitmap by a 2D or projective transform, in pixels: source pixel (i, j) covers
// [i, i + 1] × [j, j + 1], output pixels are sampled at their centres, and everything outside
// the source is transparent, so edges come out soft. A projective transform keeps only what is
// in front of the viewer (w > 0).
class Resampler {
 public:
  // Whole output pixels covering the source's corners under the transform (only the part in
  // front of the viewer); empty when nothing is in front.
  static RectI OutputBounds(SizeU sourceSize, const Matrix4x4& transform);
  static RectI OutputBounds(SizeU sourceSize, const Matrix3x2& transform);

  // Writes every pixel of `destination`; its pixel (0, 0) is output pixel `origin`. Source and
  // destination are both colour or both alpha-only, and two different bitmaps. A transform
  // that cannot be inverted leaves the destination transparent.
  static void Warp(const Bitmap& source, const Matrix4x4& transform, Bitmap& destination,
                   PointI origin, InterpolationMode mode = InterpolationMode::Linear);
  static void Warp(const Bitmap& source, const Matrix3x2& transform, Bitmap& destination,
                   PointI origin, InterpolationMode mode = InterpolationMode::Linear);

  // The plain per-pixel kernel, the reference the fast ones are tested against (and the one
  // used for alpha-only bitmaps and nearest-neighbour sampling of projective transforms).
  static void WarpReference(const Bitmap& source, const Matrix4x4& transform, Bitmap& destination,
                            PointI origin, InterpolationMode mode = InterpolationMode::Linear);
};

}  // namespace Platform::Graphics
