#pragma once

#include <cstdint>
#include <vector>

#include "platform/text/TextTypes.h"
#include "platform/text/detail/LayoutEngine.h"

namespace Platform::Text::detail {

// Carets, points and ranges against laid-out text; positions are byte offsets at character
// boundaries.
HitTestMetrics CaretAt(const LaidOutText& text, std::uint32_t position);
std::uint32_t PositionAt(const LaidOutText& text, float x, float y);
std::vector<HitTestMetrics> RangeBoxes(const LaidOutText& text, std::uint32_t start, std::uint32_t end);

}  // namespace Platform::Text::detail
