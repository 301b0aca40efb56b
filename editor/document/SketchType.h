#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace LumivaPro::Editor {

// The six pencil styles of the sketch sprite; the sketch explorer hands one over by member name.
enum class SketchType : std::int32_t {
  Sketch1 = 0,
  Sketch2 = 1,
  Sketch3 = 2,
  Sketch4 = 3,
  Sketch5 = 4,
  Sketch6 = 5,
};

// The member named exactly `name` (letter case counts); nullopt for any other text.
std::optional<SketchType> ParseSketchType(std::string_view name);
// The member's name; "" for a value that is no member.
std::string ToString(SketchType value);

}  // namespace LumivaPro::Editor
