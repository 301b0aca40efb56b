#pragma once

#include <algorithm>

#include "platform/ui/core/Rect.h"
#include "platform/ui/core/Size.h"

namespace Platform::UI {

// Widths of the four sides of a frame: margins, paddings and border thicknesses.
struct Thickness {
  double Left = 0;
  double Top = 0;
  double Right = 0;
  double Bottom = 0;

  constexpr Thickness() = default;
  constexpr explicit Thickness(double uniform)
      : Left(uniform), Top(uniform), Right(uniform), Bottom(uniform) {}
  constexpr Thickness(double horizontal, double vertical)
      : Left(horizontal), Top(vertical), Right(horizontal), Bottom(vertical) {}
  constexpr Thickness(double left, double top, double right, double bottom)
      : Left(left), Top(top), Right(right), Bottom(bottom) {}

  constexpr double Horizontal() const { return Left + Right; }
  constexpr double Vertical() const { return Top + Bottom; }

  friend constexpr Thickness operator+(const Thickness& a, const Thickness& b) {
    return {a.Left + b.Left, a.Top + b.Top, a.Right + b.Right, a.Bottom + b.Bottom};
  }
  friend bool operator==(const Thickness&, const Thickness&) = default;
};

// What is left of `size` inside the frame, never negative.
constexpr Size Deflate(Size size, const Thickness& frame) {
  return {std::max(size.Width - frame.Horizontal(), 0.0), std::max(size.Height - frame.Vertical(), 0.0)};
}

// `size` with the frame around it, never negative.
constexpr Size Inflate(Size size, const Thickness& frame) {
  return {std::max(size.Width + frame.Horizontal(), 0.0), std::max(size.Height + frame.Vertical(), 0.0)};
}

constexpr Rect Deflate(const Rect& rect, const Thickness& frame) {
  return {Point{rect.X + frame.Left, rect.Y + frame.Top}, Deflate(rect.Size(), frame)};
}

}  // namespace Platform::UI
