#pragma once

#include <optional>

#include "platform/ui/core/Point.h"
#include "platform/ui/core/Rect.h"

namespace Platform::UI {

// A 2D affine transform for row vectors: x' = x·M11 + y·M21 + OffsetX, y' = x·M12 + y·M22 +
// OffsetY. `a * b` applies a first, then b. Angles are in degrees, clockwise on screen (y points
// down).
struct Matrix {
  double M11 = 1;
  double M12 = 0;
  double M21 = 0;
  double M22 = 1;
  double OffsetX = 0;
  double OffsetY = 0;

  static constexpr Matrix Identity() { return {}; }
  static constexpr Matrix Translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static Matrix Scaling(double scaleX, double scaleY, double centerX = 0, double centerY = 0);
  static Matrix Rotation(double degrees, double centerX = 0, double centerY = 0);
  static Matrix Skew(double degreesX, double degreesY, double centerX = 0, double centerY = 0);

  bool IsIdentity() const { return *this == Identity(); }
  Point Transform(Point point) const {
    return {point.X * M11 + point.Y * M21 + OffsetX, point.X * M12 + point.Y * M22 + OffsetY};
  }
  // Only the linear part: how a difference between two points transforms.
  Point TransformVector(Point vector) const {
    return {vector.X * M11 + vector.Y * M21, vector.X * M12 + vector.Y * M22};
  }
  // The axis-aligned bounds of the transformed rectangle.
  Rect TransformBounds(const Rect& rect) const;
  // Nothing when the matrix is singular (a scale of 0 collapses the plane).
  std::optional<Matrix> Inverse() const;

  friend Matrix operator*(const Matrix& a, const Matrix& b);
  friend bool operator==(const Matrix&, const Matrix&) = default;
};

}  // namespace Platform::UI
