/*
 * Holds one radius for each corner, zero unless set; the four-value constructor goes clockwise
 * from the top left.
 */
#pragma once

namespace Platform::UI {

struct CornerRadius {
  double TopLeft = 0;
  double TopRight = 0;
  double BottomRight = 0;
  double BottomLeft = 0;

  constexpr CornerRadius() = default;
  // Explicit, so a plain number does not silently become a radius.
  constexpr explicit CornerRadius(double uniform)
      : TopLeft(uniform), TopRight(uniform), BottomRight(uniform), BottomLeft(uniform) {}
  constexpr CornerRadius(double topLeft, double topRight, double bottomRight, double bottomLeft)
      : TopLeft(topLeft), TopRight(topRight), BottomRight(bottomRight), BottomLeft(bottomLeft) {}

  friend bool operator==(const CornerRadius&, const CornerRadius&) = default;
};

}  // namespace Platform::UI
