/*
 * Implements 4×4 transforms for row vectors, with translation in the last row and perspective in
 * the last column. Factories start from the identity and overwrite only the entries they need.
 * Products and sums are accumulated in double and narrowed to float once per entry.
 */
#include "platform/graphics/Matrix4x4.h"

#include <cmath>
#include <numbers>

namespace Platform::Graphics {
namespace {

struct SinCos {
  float s;
  float c;
};

SinCos Angle(float degrees) {
  const double radians = degrees * std::numbers::pi / 180.0;
  return {static_cast<float>(std::sin(radians)), static_cast<float>(std::cos(radians))};
}

}  // namespace

Matrix4x4 Matrix4x4::Translation(float x, float y, float z) {
  Matrix4x4 r;
  r.m[3] = {x, y, z, 1};
  return r;
}

Matrix4x4 Matrix4x4::Scale(float x, float y, float z) {
  Matrix4x4 r;
  r.m[0][0] = x;
  r.m[1][1] = y;
  r.m[2][2] = z;
  return r;
}

Matrix4x4 Matrix4x4::PerspectiveProjection(float depth) {
  Matrix4x4 r;
  // A point at height z gets W = 1 − z / depth: depth 100 and z = 50 give 0.5, which doubles its
  // projected size. Zero, negative or NaN depth leaves the identity, meaning no perspective.
  if (depth > 0) r.m[2][3] = -1.0f / depth;
  return r;
}

Matrix4x4 Matrix4x4::RotationX(float degrees) {
  const auto [s, c] = Angle(degrees);
  Matrix4x4 r;
  r.m[1] = {0, c, s, 0};
  r.m[2] = {0, -s, c, 0};
  return r;
}

Matrix4x4 Matrix4x4::RotationY(float degrees) {
  const auto [s, c] = Angle(degrees);
  Matrix4x4 r;
  r.m[0] = {c, 0, -s, 0};
  r.m[2] = {s, 0, c, 0};
  return r;
}

Matrix4x4 Matrix4x4::RotationZ(float degrees) {
  const auto [s, c] = Angle(degrees);
  Matrix4x4 r;
  r.m[0] = {c, s, 0, 0};
  r.m[1] = {-s, c, 0, 0};
  return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& b) const {
  Matrix4x4 r;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += static_cast<double>(m[i][k]) * b.m[k][j];
      r.m[i][j] = static_cast<float>(sum);
    }
  }
  return r;
}

// Returns the raw row; dividing by W is left to the caller.
std::array<float, 4> Matrix4x4::Transform(const std::array<float, 4>& v) const {
  std::array<float, 4> r{};
  for (int j = 0; j < 4; ++j) {
    double sum = 0;
    for (int k = 0; k < 4; ++k) sum += static_cast<double>(v[k]) * m[k][j];
    r[j] = static_cast<float>(sum);
  }
  return r;
}

// Row 2 is ignored because points of the picture plane have z = 0. The three tests make W exactly
// 1 for all of them, so no division is needed.
bool Matrix4x4::IsAffine2D() const { return m[0][3] == 0 && m[1][3] == 0 && m[3][3] == 1; }

}  // namespace Platform::Graphics
