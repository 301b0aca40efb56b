/*
 * Builds affine transforms, chains them, and applies them to rectangles or undoes them. The
 * scaling, rotation and skew factories supply just a linear part and share one helper that
 * composes it around a centre. That helper relies on the product applying its left operand first.
 */
#include "platform/ui/core/Matrix.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Platform::UI {

namespace {
double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// Moves the centre to the origin, transforms, then moves back, so the centre stays fixed.
Matrix AboutCenter(const Matrix& linear, double centerX, double centerY) {
  return Matrix::Translation(-centerX, -centerY) * linear * Matrix::Translation(centerX, centerY);
}
}  // namespace

Matrix Matrix::Scaling(double scaleX, double scaleY, double centerX, double centerY) {
  return AboutCenter({scaleX, 0, 0, scaleY, 0, 0}, centerX, centerY);
}

Matrix Matrix::Rotation(double degrees, double centerX, double centerY) {
  double angle = Radians(std::fmod(degrees, 360.0));
  double cosine = std::cos(angle);
  double sine = std::sin(angle);
  // Exact quarter turns keep whole-pixel layouts whole.
  if (std::fmod(degrees, 90.0) == 0) {
    // Cosine of 90 degrees comes out near 6e-17; rounding gives exactly 0.
    cosine = std::round(cosine);
    sine = std::round(sine);
  }
  return AboutCenter({cosine, sine, -sine, cosine, 0, 0}, centerX, centerY);
}

Matrix Matrix::Skew(double degreesX, double degreesY, double centerX, double centerY) {
  // The X angle goes into M21, so x shifts in proportion to y.
  return AboutCenter({1, std::tan(Radians(degreesY)), std::tan(Radians(degreesX)), 1, 0, 0},
                     centerX, centerY);
}

Matrix operator*(const Matrix& a, const Matrix& b) {
  // The offset of `a` passes through the linear part of `b` before the offset of `b` is added.
  return {a.M11 * b.M11 + a.M12 * b.M21,
          a.M11 * b.M12 + a.M12 * b.M22,
          a.M21 * b.M11 + a.M22 * b.M21,
          a.M21 * b.M12 + a.M22 * b.M22,
          a.OffsetX * b.M11 + a.OffsetY * b.M21 + b.OffsetX,
          a.OffsetX * b.M12 + a.OffsetY * b.M22 + b.OffsetY};
}

Rect Matrix::TransformBounds(const Rect& rect) const {
  // Rotation can make any corner the extreme: a 4 by 2 rectangle at the origin turned 90 degrees
  // has left -2, width 2, height 4.
  Point corners[] = {Transform({rect.Left(), rect.Top()}), Transform({rect.Right(), rect.Top()}),
                     Transform({rect.Left(), rect.Bottom()}),
                     Transform({rect.Right(), rect.Bottom()})};
  double left = corners[0].X, right = corners[0].X, top = corners[0].Y, bottom = corners[0].Y;
  for (const auto& corner : corners) {
    left = std::min(left, corner.X);
    right = std::max(right, corner.X);
    top = std::min(top, corner.Y);
    bottom = std::max(bottom, corner.Y);
  }
  return {left, top, right - left, bottom - top};
}

std::optional<Matrix> Matrix::Inverse() const {
  double determinant = M11 * M22 - M12 * M21;
  // The finite check also rejects NaN and overflowed determinants.
  if (determinant == 0 || !std::isfinite(determinant)) return std::nullopt;
  // Scale 2 with OffsetX 10 has determinant 4, giving scale 0.5 and OffsetX -20 / 4 = -5.
  return Matrix{M22 / determinant,
                -M12 / determinant,
                -M21 / determinant,
                M11 / determinant,
                (M21 * OffsetY - M22 * OffsetX) / determinant,
                (M12 * OffsetX - M11 * OffsetY) / determinant};
}

}  // namespace Platform::UI
