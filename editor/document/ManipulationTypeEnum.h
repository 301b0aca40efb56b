#pragma once

#include <cstdint>

namespace LumivaPro::Editor {

// Which handle of a group or multi-selection frame changed: an edge, the turn, or the body.
enum class ManipulationTypeEnum : std::int32_t {
  Left = 0,
  Right = 1,
  Top = 2,
  Bottom = 3,
  Rotate = 4,
  Move = 5,
};

}  // namespace LumivaPro::Editor
