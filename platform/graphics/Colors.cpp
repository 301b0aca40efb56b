#include "platform/graphics/Colors.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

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

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

}  // namespace

std::optional<Color> Colors::FromName(std::string_view name) {
  auto found = std::find_if(std::begin(kNamedColors), std::end(kNamedColors),
                            [&](const NamedColor& entry) { return EqualsIgnoringCase(entry.name, name); });
  if (found == std::end(kNamedColors)) return std::nullopt;
  return Color::FromArgb(found->argb);
}

}  // namespace Platform::Graphics
