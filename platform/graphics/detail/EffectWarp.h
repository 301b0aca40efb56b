#pragma once

#include <optional>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Matrix4x4.h"
#include "platform/graphics/PixelRegion.h"
#include "platform/graphics/Types.h"

namespace Platform::Graphics::detail {

// A transform of DIPs as a transform of the drawing's pixels.
Matrix4x4 InPixels(const Matrix4x4& dips, const EffectScale& scale);
// The move when the transform only moves by whole pixels.
std::optional<PointI> WholePixelMove(const Matrix4x4& transform);
// Whole pixels the input's bounds cover once transformed (soft edges: transparent beyond).
RectI WarpedBounds(const RectI& input, const Matrix4x4& transform);
// The part of the input that an output rectangle samples (all of it for a projective transform).
RectI WarpSource(const RectI& output, const RectI& inputBounds, const Matrix4x4& transform);
// Writes all of `out` (covering `rect`) with the input warped by the transform.
void WarpRegion(const PixelRegion& in, const Matrix4x4& transform, Bitmap& out, const RectI& rect,
                InterpolationMode mode);

}  // namespace Platform::Graphics::detail
