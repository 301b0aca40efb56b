/*
 * Point arithmetic that works on X and Y separately and returns new values, leaving its arguments
 * unchanged.
 */
#pragma once

#include <cmath>

#include "platform/ui/core/Point.h"

namespace Lumiva::Extensions {

// Point arithmetic.
class PointExt final {
 public:
  using Point = Platform::UI::Point;

  // (0, 0) and (4, 2) give (2, 1).
  static Point MidPoint(const Point& p1, const Point& p2) {
    return Point{(p1.X + p2.X) * 0.5, (p1.Y + p2.Y) * 0.5};
  }
  // The distance from the origin.
  static double Length(const Point& point) { return std::sqrt(point.X * point.X + point.Y * point.Y); }
  static Point Plus(const Point& p1, const Point& p2) { return Point{p1.X + p2.X, p1.Y + p2.Y}; }
  // The vector from p2 to p1, so the order matters.
  static Point Minus(const Point& p1, const Point& p2) { return Point{p1.X - p2.X, p1.Y - p2.Y}; }
};

}  // namespace Lumiva::Extensions
