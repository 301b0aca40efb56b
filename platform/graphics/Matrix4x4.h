#pragma once

#include <array>

namespace Platform::Graphics {

// A 4×4 transform acting on row vectors: [x y z w] × M, so A * B applies A first. A point of the
// picture plane is [x y 0 1]; its image is (X / W, Y / W).
struct Matrix4x4 {
  std::array<std::array<float, 4>, 4> m{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

  static Matrix4x4 Identity() { return {}; }
  static Matrix4x4 Translation(float x, float y, float z);
  static Matrix4x4 Scale(float x, float y, float z);
  // Perspective seen from distance d on the z axis: w grows with z.
  static Matrix4x4 PerspectiveProjection(float depth);
  static Matrix4x4 RotationX(float degrees);
  static Matrix4x4 RotationY(float degrees);
  static Matrix4x4 RotationZ(float degrees);

  Matrix4x4 operator*(const Matrix4x4& then) const;
  std::array<float, 4> Transform(const std::array<float, 4>& row) const;
  bool IsAffine2D() const;

  friend bool operator==(const Matrix4x4&, const Matrix4x4&) = default;
};

}  // namespace Platform::Graphics
