#pragma once

#include <cairo.h>

#include "platform/graphics/StrokeStyle.h"
#include "platform/graphics/detail/PathData.h"

namespace Platform::Graphics::detail {

// A dash pattern longer than this many dashes over a path is drawn solid: it could not be told
// apart from a solid line and would cost without bound.
inline constexpr double kMaximumDashes = 1 << 20;

// Whether cairo's own stroker draws this style exactly: one cap for every end, none of them a
// triangle.
bool CairoStrokes(const StrokeStyle* style);

// The dash pattern in user units for `width`; empty when the stroke is drawn solid, which
// includes a pattern that repeats too often for the path's `pathLength`.
std::vector<double> DashesInUserUnits(const StrokeStyle& style, double width, double pathLength);

// Draws the stroke's coverage with the current source for styles cairo cannot: the path is
// flattened within `tolerance`, dashed here, stroked with flat ends and capped by filled shapes.
void StrokeWithOwnCaps(cairo_t* cr, const PathData& path, double width, const StrokeStyle& style,
                       double tolerance);

}  // namespace Platform::Graphics::detail
