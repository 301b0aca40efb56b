#pragma once

#include <optional>
#include <string_view>

#include "platform/graphics/Color.h"

namespace Platform::Graphics {

// The standard named colours: Colors::Red(), Colors::Transparent() (white at zero alpha), ...
class Colors {
 public:
#define PLATFORM_GRAPHICS_NAMED_COLOR(name, argb) \
  static constexpr Color name() { return Color::FromArgb(argb); }
#include "platform/graphics/NamedColors.def"
#undef PLATFORM_GRAPHICS_NAMED_COLOR

  // The colour of a name, compared without regard to ASCII case.
  static std::optional<Color> FromName(std::string_view name);
};

}  // namespace Platform::Graphics
