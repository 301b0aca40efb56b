/*
 * Converts brush categories to their names and back by scanning one shared table, so both
 * directions agree as long as each value and name occurs once.
 */
#include "network/records/BrushCategory.h"

#include <array>
#include <utility>

namespace LumivaPro::Network {

namespace {
constexpr std::array<std::pair<BrushCategory, std::string_view>, 4> Names{{
    {BrushCategory::Drawing, "Drawing"},
    {BrushCategory::Artistic, "Artistic"},
    {BrushCategory::Dotted, "Dotted"},
    {BrushCategory::BrushesErase, "BrushesErase"},
}};
}  // namespace

// The returned view points at a string literal and stays valid for the whole run.
std::string_view BrushCategoryName(BrushCategory category) {
  for (const auto& [value, name] : Names) {
    if (value == category) return name;
  }
  // Reached by a cast value such as 7.
  return {};
}

std::optional<BrushCategory> ParseBrushCategory(std::string_view name) {
  for (const auto& [value, text] : Names) {
    if (text == name) return value;
  }
  return std::nullopt;
}

}  // namespace LumivaPro::Network
