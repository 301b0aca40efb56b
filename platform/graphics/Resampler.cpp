/*
 * Maps bitmaps through 2D and projective transforms by reducing both to a 3×3 homography in x, y
 * and w. OutputBounds projects the source's corners forwards to find the pixels they cover. The
 * warps go the other way: they invert the homography and hand the inverse to a kernel that fills
 * the destination. Warp picks among three kernels and runs the chosen one in row bands on the
 * render threads, while WarpReference gives the plain kernel the whole height at once.
 */
#include "platform/graphics/Resampler.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "platform/graphics/GraphicsException.h"
#include "platform/graphics/RenderThreads.h"
#include "platform/graphics/detail/WarpKernels.h"

namespace Platform::Graphics {
namespace {

using detail::Homography;

// Drops the z row and column: the picture lies at z = 0 and its resulting depth is not used.
// Points are row vectors, so the translation sits in the last row.
Homography PlaneHomography(const Matrix4x4& t) {
  const auto& m = t.m;
  return {{{m[0][0], m[0][1], m[0][3]}, {m[1][0], m[1][1], m[1][3]}, {m[3][0], m[3][1], m[3][3]}}};
}

// The adjugate divided by the determinant. A determinant that is NaN, infinite or practically zero
// gives no inverse, which the warps answer with a transparent destination.
std::optional<Homography> Inverse(const Homography& h) {
  const double a = h[0][0], b = h[0][1], c = h[0][2];
  const double d = h[1][0], e = h[1][1], f = h[1][2];
  const double g = h[2][0], k = h[2][1], l = h[2][2];
  const double det = a * (e * l - f * k) - b * (d * l - f * g) + c * (d * k - e * g);
  if (!std::isfinite(det) || std::abs(det) < 1e-300) return std::nullopt;
  const double s = 1 / det;
  return Homography{{{(e * l - f * k) * s, (c * k - b * l) * s, (b * f - c * e) * s},
                     {(f * g - d * l) * s, (a * l - c * g) * s, (c * d - a * f) * s},
                     {(d * k - e * g) * s, (b * g - a * k) * s, (a * e - b * d) * s}}};
}

// Row 2 is left at its default because PlaneHomography never reads it.
Matrix4x4 Lift(const Matrix3x2& t) {
  Matrix4x4 m;
  m.m[0] = {t.m11, t.m12, 0, 0};
  m.m[1] = {t.m21, t.m22, 0, 0};
  m.m[3] = {t.m31, t.m32, 0, 1};
  return m;
}

// Runs before anything is written: the kernels read the source while they fill the destination, so
// the two cannot be one bitmap.
void CheckPair(const Bitmap& source, const Bitmap& destination) {
  if (&source == &destination) {
    throw GraphicsException(ErrorCode::InvalidArgument, "A bitmap cannot be warped onto itself");
  }
  if (source.IsAlphaOnly() != destination.IsAlphaOnly()) {
    throw GraphicsException(ErrorCode::InvalidArgument,
                            "Source and destination must both be colour or both alpha-only");
  }
}

void ClearAll(Bitmap& destination) {
  std::memset(destination.Bits(), 0,
              std::size_t{destination.Stride()} * destination.PixelSize().height);
  destination.MarkDirty();
}

// A projected point before the division by w. Edges are still straight and linear in this form, so
// they can be cut by plain interpolation.
struct Homogeneous {
  double x;
  double y;
  double w;
};

// Casting a double outside the integer's range is undefined, so far-off bounds are held to ±2^30
// first. NaN would pass through the clamp; the caller rules it out.
std::int32_t ClampToInt(double v) {
  constexpr double kLimit = 1 << 30;
  return static_cast<std::int32_t>(std::clamp(v, -kLimit, kLimit));
}

}  // namespace

RectI Resampler::OutputBounds(SizeU sourceSize, const Matrix4x4& transform) {
  const Homography h = PlaneHomography(transform);
  const double w = sourceSize.width, hgt = sourceSize.height;
  std::vector<Homogeneous> corners;
  for (auto [x, y] : {std::pair{0.0, 0.0}, {w, 0.0}, {w, hgt}, {0.0, hgt}}) {
    corners.push_back({x * h[0][0] + y * h[1][0] + h[2][0], x * h[0][1] + y * h[1][1] + h[2][1],
                       x * h[0][2] + y * h[1][2] + h[2][2]});
  }
  // Cut the quad at a plane just in front of the viewer, then project what is left.
  double scale = 0;
  for (const Homogeneous& c : corners) scale = std::max(scale, std::abs(c.w));
  // Relative to the largest |w|, so multiplying the whole matrix by a positive constant does not
  // move the cut.
  const double nearest = scale * 1e-6;
  std::vector<Homogeneous> front;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const Homogeneous a = corners[i], b = corners[(i + 1) % corners.size()];
    if (a.w >= nearest) front.push_back(a);
    if ((a.w >= nearest) != (b.w >= nearest)) {
      // Where the edge meets the plane: from w = 1 to w = -1, t is (0.000001 - 1) / -2, just under
      // one half. The signs differ across the plane, so the divisor is not zero.
      const double t = (nearest - a.w) / (b.w - a.w);
      front.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, nearest});
    }
  }
  // When every w is 0, nearest is 0 as well and all corners pass the cut; the second test stops
  // them before the division.
  if (front.empty() || !(nearest > 0)) return {};
  double left = std::numeric_limits<double>::infinity(), top = left, right = -left, bottom = -left;
  for (const Homogeneous& p : front) {
    const double x = p.x / p.w, y = p.y / p.w;
    left = std::min(left, x);
    right = std::max(right, x);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
  // One infinite or NaN bound makes the whole sum non-finite, so a single test covers all four.
  if (!std::isfinite(left + right + top + bottom)) return {};
  // Rounded outwards: a picture 10 wide moved right by 0.5 spans 0.5 to 10.5 and gets the bounds 0
  // to 11.
  return {ClampToInt(std::floor(left)), ClampToInt(std::floor(top)), ClampToInt(std::ceil(right)),
          ClampToInt(std::ceil(bottom))};
}

RectI Resampler::OutputBounds(SizeU sourceSize, const Matrix3x2& transform) {
  return OutputBounds(sourceSize, Lift(transform));
}

void Resampler::WarpReference(const Bitmap& source, const Matrix4x4& transform,
                              Bitmap& destination, PointI origin, InterpolationMode mode) {
  CheckPair(source, destination);
  const auto inverse = Inverse(PlaneHomography(transform));
  if (!inverse) {
    ClearAll(destination);
    return;
  }
  detail::WarpPlain(source, *inverse, destination, origin, mode,
                    {0, destination.PixelSize().height});
  destination.MarkDirty();
}

void Resampler::Warp(const Bitmap& source, const Matrix4x4& transform, Bitmap& destination,
                     PointI origin, InterpolationMode mode) {
  CheckPair(source, destination);
  const auto inverse = Inverse(PlaneHomography(transform));
  if (!inverse) {
    ClearAll(destination);
    return;
  }
  const std::uint32_t height = destination.PixelSize().height;
  // Without an x or y term, w is the same positive number at every pixel, and only then is pixman
  // tried. The trial below works on row 0, which the bands then write again.
  const bool affine = (*inverse)[0][2] == 0 && (*inverse)[1][2] == 0 && (*inverse)[2][2] > 0;
  // Whether pixman takes the transform does not depend on the band.
  const bool pixman = affine && height > 0 &&
                      detail::WarpWithPixman(source, *inverse, destination, origin, mode, {0, 1});
  // WarpProjective is given no interpolation mode, so other modes and alpha-only bitmaps go to the
  // plain kernel.
  const bool projective = !source.IsAlphaOnly() && mode == InterpolationMode::Linear;
  RenderThreads::For(0, static_cast<std::int32_t>(height), 16, [&](std::int32_t from, std::int32_t to) {
    const detail::RowBand rows{static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(to)};
    if (pixman) {
      detail::WarpWithPixman(source, *inverse, destination, origin, mode, rows);
    } else if (projective) {
      detail::WarpProjective(source, *inverse, destination, origin, rows);
    } else {
      detail::WarpPlain(source, *inverse, destination, origin, mode, rows);
    }
  });
  destination.MarkDirty();
}

void Resampler::Warp(const Bitmap& source, const Matrix3x2& transform, Bitmap& destination,
                     PointI origin, InterpolationMode mode) {
  Warp(source, Lift(transform), destination, origin, mode);
}

}  // namespace Platform::Graphics
