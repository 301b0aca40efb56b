#pragma once

#include <optional>
#include <string_view>

namespace LumivaPro::Network {

// The kind of brush a stamp paints with.
enum class BrushCategory { Drawing = 0, Artistic = 1, Dotted = 2, BrushesErase = 3 };

// "Drawing", "Artistic", "Dotted" or "BrushesErase"; "" for a value outside the enumeration.
std::string_view BrushCategoryName(BrushCategory category);
// The category named exactly `name` (letter case included), or none.
std::optional<BrushCategory> ParseBrushCategory(std::string_view name);

}  // namespace LumivaPro::Network
