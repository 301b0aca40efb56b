#pragma once

namespace Platform::UI {

// A position in view pixels (device-independent units).
struct Point {
  double X = 0;
  double Y = 0;

  friend bool operator==(Point, Point) = default;
};

}  // namespace Platform::UI
