#pragma once

#include "platform/ui/core/Point.h"
#include "platform/ui/core/Size.h"

namespace Platform::UI {

struct Rect {
  double X = 0;
  double Y = 0;
  double Width = 0;
  double Height = 0;

  constexpr Rect() = default;
  constexpr Rect(double x, double y, double width, double height)
      : X(x), Y(y), Width(width), Height(height) {}
  constexpr Rect(Point origin, UI::Size size)
      : X(origin.X), Y(origin.Y), Width(size.Width), Height(size.Height) {}

  constexpr double Left() const { return X; }
  constexpr double Top() const { return Y; }
  constexpr double Right() const { return X + Width; }
  constexpr double Bottom() const { return Y + Height; }
  constexpr Point Origin() const { return {X, Y}; }
  constexpr UI::Size Size() const { return {Width, Height}; }
  constexpr bool IsEmpty() const { return Width <= 0 || Height <= 0; }
  // Edges included, so a point on the border of two neighbours hits both.
  constexpr bool Contains(Point point) const {
    return point.X >= X && point.X <= X + Width && point.Y >= Y && point.Y <= Y + Height;
  }

  // The area both cover; empty where they do not meet.
  constexpr Rect Intersection(const Rect& other) const {
    const double left = X > other.X ? X : other.X, top = Y > other.Y ? Y : other.Y;
    const double right = Right() < other.Right() ? Right() : other.Right();
    const double bottom = Bottom() < other.Bottom() ? Bottom() : other.Bottom();
    return right > left && bottom > top ? Rect{left, top, right - left, bottom - top} : Rect{};
  }
  // The smallest rectangle holding both; an empty one adds nothing.
  constexpr Rect Union(const Rect& other) const {
    if (IsEmpty()) return other;
    if (other.IsEmpty()) return *this;
    const double left = X < other.X ? X : other.X, top = Y < other.Y ? Y : other.Y;
    const double right = Right() > other.Right() ? Right() : other.Right();
    const double bottom = Bottom() > other.Bottom() ? Bottom() : other.Bottom();
    return {left, top, right - left, bottom - top};
  }
  // Whether the two share some area; touching edges do not count.
  constexpr bool Overlaps(const Rect& other) const {
    return X < other.Right() && other.X < Right() && Y < other.Bottom() && other.Y < Bottom();
  }
  // Grown by `by` on every side.
  constexpr Rect Inflated(double by) const { return {X - by, Y - by, Width + 2 * by, Height + 2 * by}; }

  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace Platform::UI
