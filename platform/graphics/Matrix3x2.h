#pragma once

#include <optional>

#include "platform/graphics/Types.h"

namespace Platform::Graphics {

// A 2D affine transform acting on row vectors: [x y 1] × M, so A * B applies A first.
struct Matrix3x2 {
  float m11 = 1, m12 = 0;
  float m21 = 0, m22 = 1;
  float m31 = 0, m32 = 0;

  static Matrix3x2 Identity() { return {}; }
  static Matrix3x2 Translation(float x, float y);
  static Matrix3x2 Scale(float x, float y, PointF center = {});
  // Clockwise on screen (y down) for positive angles, in degrees.
  static Matrix3x2 Rotation(float degrees, PointF center = {});
  static Matrix3x2 Skew(float degreesX, float degreesY, PointF center = {});

  Matrix3x2 operator*(const Matrix3x2& then) const;
  PointF TransformPoint(PointF point) const;
  // The axis-aligned bounds of the rectangle's four corners, transformed.
  RectF TransformBounds(const RectF& rect) const;
  float Determinant() const;
  bool IsIdentity() const;
  bool IsInvertible() const;
  bool IsFinite() const;
  std::optional<Matrix3x2> Inverted() const;

  friend bool operator==(const Matrix3x2&, const Matrix3x2&) = default;
};

}  // namespace Platform::Graphics
