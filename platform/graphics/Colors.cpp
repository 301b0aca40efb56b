#include "platform/graphics/Colors.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "platform/runtime/Ascii.h"

namespace Platform::Graphics {

namespace {

struct NamedColor {
  std::string_view name;
  std::uint32_t argb;
};

constexpr NamedColor kNamedColors[] = {
#define PLATFORM_GRAPHICS_NAMED_COLOR(name, argb) {#name, argb},
#include "platform/graphics/NamedColors.def"
#undef PLATFORM_GRAPHICS_NAMED_COLOR
};

}  // namespace

std::optional<Color> Colors::FromName(std::string_view name) {
  auto found = std::find_if(std::begin(kNamedColors), std::end(kNamedColors),
                            [&](const NamedColor& entry) { return Runtime::Ascii::EqualsIgnoreCase(entry.name, name); });
  if (found == std::end(kNamedColors)) return std::nullopt;
  return Color::FromArgb(found->argb);
}

}  // namespace Platform::Graphics
