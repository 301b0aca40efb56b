#pragma once

namespace Platform::Graphics {

// A width and a height in view pixels; either may be infinite where a size is a constraint.
struct Size {
  double Width = 0;
  double Height = 0;

  friend bool operator==(Size, Size) = default;
};

}  // namespace Platform::Graphics
