#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace LumivaPro::Editor {

// The editor's modes, which a sprite keeps as its own.
enum class Modes : std::int32_t {
  None = 0,
  ObjectMode = 1,
  EraserMode = 2,
  CropMode = 3,
};

// The member named exactly `name` (letter case counts); nullopt for any other text.
std::optional<Modes> ParseModes(std::string_view name);
// The member's name; "" for a value that is no member.
std::string ToString(Modes value);

}  // namespace LumivaPro::Editor
