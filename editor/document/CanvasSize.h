#pragma once

namespace LumivaPro::Editor {

// A canvas's size in view units.
struct CanvasSize {
  float Width = 0;
  float Height = 0;

  constexpr CanvasSize() = default;
  constexpr CanvasSize(float width, float height) : Width(width), Height(height) {}

  friend constexpr bool operator==(const CanvasSize&, const CanvasSize&) = default;
};

}  // namespace LumivaPro::Editor
