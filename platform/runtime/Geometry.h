#pragma once

namespace Platform::Runtime {

// Positions and extents of the user interface, in device-independent pixels.

struct Point {
  double X = 0;
  double Y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// The top-left corner and the extent.
struct Rect {
  double X = 0;
  double Y = 0;
  double Width = 0;
  double Height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace Platform::Runtime
