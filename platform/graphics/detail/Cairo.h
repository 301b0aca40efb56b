#pragma once

#include <cairo.h>

#include <memory>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Matrix3x2.h"
#include "platform/graphics/StrokeStyle.h"
#include "platform/graphics/detail/PathData.h"

namespace Platform::Graphics::detail {

struct PatternDeleter {
  void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
};
using PatternPtr = std::unique_ptr<cairo_pattern_t, PatternDeleter>;

cairo_matrix_t ToCairo(const Matrix3x2& m);
cairo_filter_t ToCairo(InterpolationMode mode);

// Channels are clamped to 0 to 1.
PatternPtr SolidPattern(const ColorF& color, double opacity);

// What a brush paints: its pattern (none when it paints nothing) and the opacity that could not
// be folded into the pattern itself.
struct Paint {
  PatternPtr pattern;
  double alpha = 1;
};

// `target` is the bitmap being drawn into, which no brush may read from.
Paint PaintOf(const Brush& brush, const Bitmap* target);

// A bitmap as a pattern whose space is the bitmap's DIPs.
PatternPtr BitmapPattern(const Bitmap& bitmap, InterpolationMode mode, cairo_extend_t extend);

// Fails with InvalidArgument when `bitmap` may not be drawn, or is `target` itself.
void CheckDrawable(const Bitmap& bitmap, const Bitmap* target);

enum class PathUse { Fill, Stroke };

// Filling leaves hollow figures out; stroking takes every figure. The points must be finite.
void AppendPath(cairo_t* cr, const PathData& path, PathUse use);

// Draws the coverage of `path` filled (width 0, by `fillMode`) or stroked with `style` (none:
// flat caps, miter joins, solid), opaque, into `surface` under `toDevice`; cairo's status after.
cairo_status_t DrawCoverage(cairo_surface_t* surface, const PathData& path, FillMode fillMode,
                            const cairo_matrix_t& toDevice, bool aliased, double width, const StrokeStyle* style);

}  // namespace Platform::Graphics::detail
