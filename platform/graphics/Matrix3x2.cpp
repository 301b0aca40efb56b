/*
 * Implements 2D affine transforms for row vectors, with the translation in the third row. The
 * factories build matrices, operator* chains them from left to right, and points and rectangles
 * are then mapped through the result. Inversion is guarded by a test on the determinant, and a
 * matrix that fails it yields no value.
 */
#include "platform/graphics/Matrix3x2.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/Angles.h"

namespace Platform::Graphics {
namespace {

// Moves the centre to the origin, applies the linear part, then moves it back; the factor order
// matters because the leftmost acts first.
Matrix3x2 AboutCenter(const Matrix3x2& linear, PointF center) {
  return Matrix3x2::Translation(-center.x, -center.y) * linear *
         Matrix3x2::Translation(center.x, center.y);
}

}  // namespace

Matrix3x2 Matrix3x2::Translation(float x, float y) { return {1, 0, 0, 1, x, y}; }

Matrix3x2 Matrix3x2::Scale(float x, float y, PointF center) {
  // The offset keeps the centre fixed: scaling x by 2 about 10 gives 10 − 20 = −10, and 10 maps to
  // 20 − 10 = 10.
  return {x, 0, 0, y, center.x - x * center.x, center.y - y * center.y};
}

Matrix3x2 Matrix3x2::Rotation(float degrees, PointF center) {
  const double radians = degrees * RadiansPerDegree;
  const auto c = static_cast<float>(std::cos(radians));
  const auto s = static_cast<float>(std::sin(radians));
  return AboutCenter({c, s, -s, c, 0, 0}, center);
}

Matrix3x2 Matrix3x2::Skew(float degreesX, float degreesY, PointF center) {
  const auto tx = static_cast<float>(std::tan(degreesX * RadiansPerDegree));
  const auto ty = static_cast<float>(std::tan(degreesY * RadiansPerDegree));
  return AboutCenter({1, ty, tx, 1, 0, 0}, center);
}

Matrix3x2 Matrix3x2::operator*(const Matrix3x2& b) const {
  return {m11 * b.m11 + m12 * b.m21,       m11 * b.m12 + m12 * b.m22,
          m21 * b.m11 + m22 * b.m21,       m21 * b.m12 + m22 * b.m22,
          m31 * b.m11 + m32 * b.m21 + b.m31, m31 * b.m12 + m32 * b.m22 + b.m32};
}

PointF Matrix3x2::TransformPoint(PointF p) const {
  return {p.x * m11 + p.y * m21 + m31, p.x * m12 + p.y * m22 + m32};
}

RectF Matrix3x2::TransformBounds(const RectF& rect) const {
  const PointF corners[4] = {TransformPoint({rect.left, rect.top}), TransformPoint({rect.right, rect.top}),
                             TransformPoint({rect.left, rect.bottom}), TransformPoint({rect.right, rect.bottom})};
  // Starts from a real corner rather than from zero, which would wrongly pull the origin into the
  // bounds.
  RectF bounds{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (const PointF& p : corners) {
    bounds.left = std::min(bounds.left, p.x);
    bounds.top = std::min(bounds.top, p.y);
    bounds.right = std::max(bounds.right, p.x);
    bounds.bottom = std::max(bounds.bottom, p.y);
  }
  return bounds;
}

float Matrix3x2::Determinant() const { return m11 * m22 - m12 * m21; }

// An exact comparison: Rotation(360) keeps a tiny non-zero sine and is not the identity.
bool Matrix3x2::IsIdentity() const { return *this == Identity(); }

bool Matrix3x2::IsFinite() const {
  return std::isfinite(m11) && std::isfinite(m12) && std::isfinite(m21) && std::isfinite(m22) &&
         std::isfinite(m31) && std::isfinite(m32);
}

bool Matrix3x2::IsInvertible() const {
  const float d = Determinant();
  // The reciprocal must be finite as well: a determinant of 1e-39 is not zero, yet 1 / d overflows
  // a float.
  return IsFinite() && d != 0 && std::isfinite(1.0f / d);
}

std::optional<Matrix3x2> Matrix3x2::Inverted() const {
  if (!IsInvertible()) return std::nullopt;
  // Recomputed in double so that nearly equal products lose less precision when subtracted.
  const double d = static_cast<double>(m11) * m22 - static_cast<double>(m12) * m21;
  const double i11 = m22 / d, i12 = -m12 / d, i21 = -m21 / d, i22 = m11 / d;
  // The last row is the negated translation sent through the inverted linear part, which undoes
  // the offset.
  return Matrix3x2{static_cast<float>(i11), static_cast<float>(i12), static_cast<float>(i21),
                   static_cast<float>(i22), static_cast<float>(-(m31 * i11 + m32 * i21)),
                   static_cast<float>(-(m31 * i12 + m32 * i22))};
}

}  // namespace Platform::Graphics
