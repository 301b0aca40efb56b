#pragma once

#include <cairo.h>

#include <optional>

#include "platform/graphics/Types.h"
#include "platform/graphics/detail/CoveragePlacement.h"
#include "platform/graphics/detail/PathData.h"

namespace Platform::Graphics {
class StrokeStyle;
}

namespace Platform::Graphics::detail {

// cairo keeps device coordinates in 24.8 fixed point: a point beyond about 2^23 pixels wraps or
// is dropped, so a shape that merely reaches far past the target draws wrongly or not at all.
// These cut a path, in double precision in device space, to a box around the target that is
// far larger than anything visible yet well inside that range, and give it back in user space
// (`toDevice` maps user space to device pixels). Inside the box nothing changes, so what shows
// on the target is what the whole shape would draw. A path already inside the box gives none.

// For a fill: each figure is clipped as a polygon (curves inside the box stay curves).
std::optional<PathData> ClipFillToDevice(const PathData& path, const cairo_matrix_t& toDevice, double width,
                                         double height);
enum class StrokeDashes { Solid, Dashed };

// For a stroke reaching `margin` device pixels beyond its path: the parts outside the box grown
// by the margin are left out, figures split where they leave it and, for a solid stroke, closed
// ones rejoined where they began. Each figure's dashStart says how far along the figure it was
// cut from it starts, so that dashes keep their phase across the cut.
std::optional<PathData> ClipStrokeToDevice(const PathData& path, const cairo_matrix_t& toDevice, double width,
                                           double height, double margin, StrokeDashes dashes);

// The target pixels that `box` (user space) grown by `margin` may touch, a pixel more for
// antialiasing; the whole target when that cannot be told.
RectI Reach(const RectF& box, double margin, const cairo_matrix_t& toDevice, SizeU target);

// A fill (margin 0), or a stroke reaching `margin` user units beyond its path, as drawn on a
// target of `size`: the path after the clipping above (none: the path itself) and the target
// pixels it may touch (empty: none).
struct PlacedShape {
  std::optional<PathData> clipped;
  RectI area;
};
PlacedShape PlaceOnTarget(const PathData& path, const cairo_matrix_t& toDevice, SizeU size, double margin, bool stroke);

// A fill (width 0) or a stroke of `path` set for rasterising its coverage where `placement`
// puts it: the device matrix and the placed shape; none when it draws nothing (a negative
// width, a transform that cannot be inverted).
struct CoverageShape {
  cairo_matrix_t device;
  PlacedShape placed;
};
std::optional<CoverageShape> PlaceCoverage(const PathData& path, const CoveragePlacement& placement, float width,
                                           const StrokeStyle* style);

}  // namespace Platform::Graphics::detail
