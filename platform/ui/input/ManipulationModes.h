#pragma once

#include <cstdint>

#include "platform/ui/core/FlagOperators.h"

namespace Platform::UI {

// Which manipulations an element takes part in. None and System (the default) raise no
// manipulation events.
enum class ManipulationModes : std::uint32_t {
  None = 0,
  TranslateX = 1,
  TranslateY = 2,
  TranslateRailsX = 4,
  TranslateRailsY = 8,
  Rotate = 16,
  Scale = 32,
  TranslateInertia = 64,
  RotateInertia = 128,
  ScaleInertia = 256,
  All = 0xFFFF,
  System = 0x10000,
};

template <>
struct IsFlagEnum<ManipulationModes> : std::true_type {};

}  // namespace Platform::UI
