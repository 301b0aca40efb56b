/*
 * Works out where a transform puts an effect's pixels, which input pixels an output rectangle
 * needs, and draws the result through Resampler. Matrices act on row vectors, so the leftmost
 * factor of a product applies first and the translation sits in row 3. A bitmap's own pixel (0, 0)
 * stands at its region's origin, so that offset is put in front of the transform before Resampler
 * sees it.
 */
#include "platform/graphics/detail/EffectWarp.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/graphics/Matrix3x2.h"
#include "platform/graphics/Resampler.h"
#include "platform/graphics/detail/Rects.h"

namespace Platform::Graphics::detail {

// Goes from pixels to DIPs, applies the transform and comes back: at scale 2 a move of 5 DIPs is x
// / 2 + 5, then doubled, a move of 10 pixels.
Matrix4x4 InPixels(const Matrix4x4& dips, const EffectScale& scale) {
  if (scale == EffectScale{}) return dips;
  return Matrix4x4::Scale(1 / scale.x, 1 / scale.y, 1) * dips * Matrix4x4::Scale(scale.x, scale.y, 1);
}

std::optional<PointI> WholePixelMove(const Matrix4x4& transform) {
  const auto& m = transform.m;
  // The 2^30 limit keeps the casts below in range and turns away infinities, which pass the floor
  // test.
  const bool moveOnly = transform.IsAffine2D() && m[0][0] == 1 && m[0][1] == 0 && m[1][0] == 0 &&
                        m[1][1] == 1 && std::floor(m[3][0]) == m[3][0] && std::floor(m[3][1]) == m[3][1] &&
                        std::abs(m[3][0]) < (1 << 30) && std::abs(m[3][1]) < (1 << 30);
  if (!moveOnly) return std::nullopt;
  return PointI{static_cast<std::int32_t>(m[3][0]), static_cast<std::int32_t>(m[3][1])};
}

RectI WarpedBounds(const RectI& input, const Matrix4x4& transform) {
  if (input.IsEmpty()) return {};
  const Matrix4x4 placed = Matrix4x4::Translation(static_cast<float>(input.left), static_cast<float>(input.top), 0) * transform;
  const RectI r = Resampler::OutputBounds(
      {static_cast<std::uint32_t>(input.Width()), static_cast<std::uint32_t>(input.Height())}, placed);
  return r.IsEmpty() ? RectI{} : r;
}

RectI WarpSource(const RectI& output, const RectI& inputBounds, const Matrix4x4& transform) {
  if (!transform.IsAffine2D() || output.IsEmpty()) return inputBounds;
  const auto& m = transform.m;
  const Matrix3x2 forward{m[0][0], m[0][1], m[1][0], m[1][1], m[3][0], m[3][1]};
  const auto inverse = forward.Inverted();
  // A transform that cannot be inverted flattens the input to no area, so nothing is sampled.
  if (!inverse) return {};
  float left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
  for (const PointF corner : {PointF{float(output.left), float(output.top)}, PointF{float(output.right), float(output.top)},
                              PointF{float(output.left), float(output.bottom)}, PointF{float(output.right), float(output.bottom)}}) {
    const PointF p = inverse->TransformPoint(corner);
    left = std::min(left, p.x);
    top = std::min(top, p.y);
    right = std::max(right, p.x);
    bottom = std::max(bottom, p.y);
  }
  // One more pixel each way for the bilinear taps.
  const RectI needed{ClampToInt(std::floor(left)) - 1, ClampToInt(std::floor(top)) - 1,
                     ClampToInt(std::ceil(right)) + 1, ClampToInt(std::ceil(bottom)) + 1};
  // Under a move of 2.5, an output span of 0 to 10 comes from -2.5 to 7.5, widened to -4 to 9
  // before the cut to the input.
  return Intersect(needed, inputBounds);
}

void WarpRegion(const PixelRegion& in, const Matrix4x4& transform, Bitmap& out, const RectI& rect,
                InterpolationMode mode) {
  // `out` must be written in full even without input, so it is cleared to transparent.
  if (in.IsEmpty()) {
    std::memset(out.Bits(), 0, std::size_t{out.Stride()} * out.PixelSize().height);
    return;
  }
  const Matrix4x4 placed =
      Matrix4x4::Translation(static_cast<float>(in.origin.x), static_cast<float>(in.origin.y), 0) * transform;
  Resampler::Warp(*in.bitmap, placed, out, {rect.left, rect.top}, mode);
}

}  // namespace Platform::Graphics::detail
