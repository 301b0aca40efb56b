#pragma once

#include <cairo.h>

#include "platform/graphics/StrokeStyle.h"
#include "platform/graphics/detail/PathData.h"

namespace Platform::Graphics::detail {

// A dash pattern longer than this many dashes over a path is drawn solid: it could not be told
// apart from a solid line and would cost without bound.
inline constexpr double kMaximumDashes = 1 << 20;

cairo_line_join_t ToCairo(LineJoin join);

// How far a stroke reaches beyond its path's control points, a pixel of antialiasing included.
double StrokeMargin(double width, const StrokeStyle* style);

// Sets cairo's width, caps, join, miter limit and dashes for the style (none: flat caps, miter
// joins at limit 10, solid) over a path about `pathLength` long.
void SetNativeStroke(cairo_t* cr, double width, const StrokeStyle* style, double pathLength);

// Whether cairo's own stroker draws this style exactly: one cap for every end, none of them a
// triangle.
bool CairoStrokes(const StrokeStyle* style);

// The dash pattern in user units for `width`; empty when the stroke is drawn solid, which
// includes a pattern that repeats too often for the path's `pathLength`.
std::vector<double> DashesInUserUnits(const StrokeStyle& style, double width, double pathLength);

// Whether a pattern of round dots lies so dense that it cannot be told from a line: the dents
// between neighbouring dots are shallower than 1/256 of a device pixel.
bool DotsMergeIntoALine(const StrokeStyle& style, double width, double deviceScale);

// A polyline through the centres of every figure's dots, to be stroked solid with round caps
// and joins in place of the dots: it covers what they cover, give or take the dents.
PathData DotRunAsLine(const PathData& path, const StrokeStyle& style, double width,
                      double tolerance);

// Draws the stroke's coverage with the current source for styles cairo cannot: the path is
// flattened within `tolerance`, dashed here, stroked with flat ends and capped by filled shapes.
void StrokeWithOwnCaps(cairo_t* cr, const PathData& path, double width, const StrokeStyle& style,
                       double tolerance);

}  // namespace Platform::Graphics::detail
