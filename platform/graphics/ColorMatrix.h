#pragma once

#include <array>

namespace Platform::Graphics {

// A colour transform on straight (not premultiplied) values 0 to 1: [r g b a 1] × m, so A * B
// applies A first. Row 4 holds the offsets.
struct ColorMatrix {
  std::array<std::array<float, 4>, 5> m{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}, {0, 0, 0, 0}}};

  static ColorMatrix Identity() { return {}; }
  // Each channel multiplied by its factor.
  static ColorMatrix Scale(float r, float g, float b, float a = 1);
  // The hue rotation and saturation matrices of the W3C filter effects (feColorMatrix).
  static ColorMatrix HueRotation(float degrees);
  static ColorMatrix Saturation(float saturation);
  // Each colour channel becomes 0.299 r + 0.587 g + 0.114 b.
  static ColorMatrix Grayscale();

  ColorMatrix operator*(const ColorMatrix& then) const;
  bool IsIdentity() const { return *this == ColorMatrix{}; }
  std::array<float, 4> Apply(const std::array<float, 4>& rgba) const;

  friend bool operator==(const ColorMatrix&, const ColorMatrix&) = default;
};

}  // namespace Platform::Graphics
