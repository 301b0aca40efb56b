/*
 * Builds, chains and applies colour matrices whose rows are inputs and whose columns are outputs.
 * The factories start from the identity and overwrite only the entries they need, so alpha passes
 * through unchanged unless Scale is given a factor for it.
 */
#include "platform/graphics/ColorMatrix.h"

#include <cmath>
#include <numbers>

namespace Platform::Graphics {

ColorMatrix ColorMatrix::Scale(float r, float g, float b, float a) {
  ColorMatrix c;
  c.m[0][0] = r;
  c.m[1][1] = g;
  c.m[2][2] = b;
  c.m[3][3] = a;
  return c;
}

// At 0 degrees k is 1 and s is 0, which leaves the identity: 0.213 + 0.787 = 1 on the diagonal and
// 0.715 − 0.715 = 0 beside it.
ColorMatrix ColorMatrix::HueRotation(float degrees) {
  const double radians = degrees * std::numbers::pi / 180;
  const double k = std::cos(radians), s = std::sin(radians);
  // Rows are outputs here, as the filter-effects text writes them.
  const double out[3][3] = {
      {0.213 + k * 0.787 - s * 0.213, 0.715 - k * 0.715 - s * 0.715, 0.072 - k * 0.072 + s * 0.928},
      {0.213 - k * 0.213 + s * 0.143, 0.715 + k * 0.285 + s * 0.140, 0.072 - k * 0.072 - s * 0.283},
      {0.213 - k * 0.213 - s * 0.787, 0.715 - k * 0.715 + s * 0.715, 0.072 + k * 0.928 + s * 0.072}};
  ColorMatrix c;
  for (int o = 0; o < 3; ++o) {
    // Stored transposed, since m is indexed by input first.
    for (int i = 0; i < 3; ++i) c.m[i][o] = static_cast<float>(out[o][i]);
  }
  return c;
}

// 1 gives the identity. 0 gives all three outputs the same weights, 0.213, 0.715 and 0.072, and so
// a grey.
ColorMatrix ColorMatrix::Saturation(float saturation) {
  const double s = saturation;
  const double out[3][3] = {{0.213 + 0.787 * s, 0.715 - 0.715 * s, 0.072 - 0.072 * s},
                            {0.213 - 0.213 * s, 0.715 + 0.285 * s, 0.072 - 0.072 * s},
                            {0.213 - 0.213 * s, 0.715 - 0.715 * s, 0.072 + 0.928 * s}};
  ColorMatrix c;
  for (int o = 0; o < 3; ++o) {
    for (int i = 0; i < 3; ++i) c.m[i][o] = static_cast<float>(out[o][i]);
  }
  return c;
}

ColorMatrix ColorMatrix::Grayscale() {
  ColorMatrix c;
  // The weights add up to 1, so white stays white and greys keep their value.
  for (int o = 0; o < 3; ++o) {
    c.m[0][o] = 0.299f;
    c.m[1][o] = 0.587f;
    c.m[2][o] = 0.114f;
  }
  return c;
}

ColorMatrix ColorMatrix::operator*(const ColorMatrix& then) const {
  ColorMatrix c;
  for (int row = 0; row < 5; ++row) {
    for (int col = 0; col < 4; ++col) {
      // The unstored fifth column is 0 0 0 0 1, so only the offset row picks up the offsets of the
      // second matrix. An offset of 0.5 followed by a scale of 2 becomes 1; the scale followed by
      // the offset keeps 0.5.
      double sum = row == 4 ? then.m[4][col] : 0;
      for (int k = 0; k < 4; ++k) sum += static_cast<double>(m[row][k]) * then.m[k][col];
      c.m[row][col] = static_cast<float>(sum);
    }
  }
  return c;
}

// The result is not clamped and may leave 0 to 1.
std::array<float, 4> ColorMatrix::Apply(const std::array<float, 4>& rgba) const {
  std::array<float, 4> out{};
  for (int col = 0; col < 4; ++col) {
    float sum = m[4][col];
    for (int k = 0; k < 4; ++k) sum += rgba[k] * m[k][col];
    out[col] = sum;
  }
  return out;
}

}  // namespace Platform::Graphics
