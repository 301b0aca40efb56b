#pragma once

#include <string>
#include <string_view>

#include "platform/json/Members.h"

namespace LumivaPro::Editor {

// A canvas's size in view units.
struct CanvasSize {
  float Width = 0;
  float Height = 0;

  constexpr CanvasSize() = default;
  constexpr CanvasSize(float width, float height) : Width(width), Height(height) {}

  // "Width : 1080 , Height : 1920", the numbers in the invariant culture's shortest round-trip
  // form, so that StringToSize reads back the same size under any user culture.
  std::string ToString() const;
  // The size in a text of ToString's form; a part that is not a finite number gives 0.
  static CanvasSize StringToSize(std::string_view text);

  static const Platform::Json::Members<CanvasSize>& JsonMembers();

  friend constexpr bool operator==(const CanvasSize&, const CanvasSize&) = default;
};

}  // namespace LumivaPro::Editor
