/*
 * Finds a colour by its name. The list is sorted at compile time with ColorNameBefore, and
 * FromName runs a binary search with that same order; the two must agree or names would be missed.
 */
#include "platform/graphics/Colors.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>

#include "platform/runtime/Ascii.h"

namespace Platform::Graphics {

namespace {

struct NamedColor {
  std::string_view name;
  std::uint32_t argb = 0;
};

// Orders names by their lower-case letters. When one is the start of the other, the shorter comes
// first: "blue" before "BlueViolet".
constexpr bool ColorNameBefore(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const char x = Runtime::Ascii::ToLower(a[i]), y = Runtime::Ascii::ToLower(b[i]);
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

// The same list also generates the functions of the Colors class, so an entry added there appears
// in both.
constexpr NamedColor kListedColors[] = {
#define PLATFORM_GRAPHICS_NAMED_COLOR(name, argb) {#name, argb},
#include "platform/graphics/NamedColors.def"
#undef PLATFORM_GRAPHICS_NAMED_COLOR
};

// By name without regard to case, for a binary search.
constexpr auto kNamedColors = [] {
  std::array<NamedColor, std::size(kListedColors)> sorted{};
  std::copy(std::begin(kListedColors), std::end(kListedColors), sorted.begin());
  std::sort(sorted.begin(), sorted.end(), [](const NamedColor& a, const NamedColor& b) { return ColorNameBefore(a.name, b.name); });
  return sorted;
}();

}  // namespace

std::optional<Color> Colors::FromName(std::string_view name) {
  const auto found = std::lower_bound(kNamedColors.begin(), kNamedColors.end(), name,
                                      [](const NamedColor& entry, std::string_view key) { return ColorNameBefore(entry.name, key); });
  // The search stops at the first entry not before the name, which for an unknown name is merely a
  // neighbour or the end, so equality is checked too.
  if (found == kNamedColors.end() || !Runtime::Ascii::EqualsIgnoreCase(found->name, name)) return std::nullopt;
  return Color::FromArgb(found->argb);
}

}  // namespace Platform::Graphics
