/*
 * Turns the library's brushes, bitmaps, matrices and paths into cairo patterns and drawing calls.
 * PaintOf picks a builder by brush kind; the gradient and bitmap builders create a pattern and
 * finish with PlaceInBrushSpace, which sets the pattern's matrix and so replaces any set before. A
 * Paint without a pattern means nothing is painted. DrawCoverage stands apart from brushes: it
 * makes its own context on a surface, fills it through AppendPath and returns cairo's status.
 */
#include "platform/graphics/detail/Cairo.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/BitmapBrush.h"
#include "platform/graphics/GraphicsException.h"
#include "platform/graphics/LinearGradientBrush.h"
#include "platform/graphics/RadialGradientBrush.h"
#include "platform/graphics/SolidColorBrush.h"
#include "platform/graphics/detail/Stroker.h"

namespace Platform::Graphics::detail {
namespace {

// NaN compares false with both limits and would pass through std::clamp, so it becomes 0 first.
double Channel(float value) { return std::isnan(value) ? 0.0 : std::clamp(double{value}, 0.0, 1.0); }

cairo_extend_t ExtendOf(ExtendMode mode) {
  switch (mode) {
    case ExtendMode::Wrap: return CAIRO_EXTEND_REPEAT;
    case ExtendMode::Mirror: return CAIRO_EXTEND_REFLECT;
    case ExtendMode::Clamp: break;
  }
  return CAIRO_EXTEND_PAD;
}

void AddStops(cairo_pattern_t* pattern, const GradientStopCollection& stops, double opacity) {
  for (const GradientStop& s : stops.Stops()) {
    // Opacity is folded into each stop's alpha, which is why gradients return a Paint alpha of 1:
    // a stop of alpha 0.5 under opacity 0.5 is added as 0.25.
    cairo_pattern_add_color_stop_rgba(pattern, std::clamp(double{s.position}, 0.0, 1.0),
                                      Channel(s.color.r), Channel(s.color.g), Channel(s.color.b),
                                      Channel(s.color.a) * opacity);
  }
  cairo_pattern_set_extend(pattern, ExtendOf(stops.GetExtendMode()));
}

// Pattern space is the brush's own space: user space under the inverse brush transform.
bool PlaceInBrushSpace(cairo_pattern_t* pattern, const Brush& brush, const Matrix3x2& then) {
  // Cairo's pattern matrix maps user space to pattern space, hence the inverse, with `then`
  // applied after it. Under a brush scaled by 2, user x = 10 samples brush x = 5. With no inverse
  // the callers drop the pattern.
  const auto inverse = brush.Transform().Inverted();
  if (!inverse) return false;
  const cairo_matrix_t m = ToCairo(*inverse * then);
  cairo_pattern_set_matrix(pattern, &m);
  return true;
}

Paint LinearPaint(const LinearGradientBrush& brush) {
  const PointF a = brush.StartPoint(), b = brush.EndPoint();
  PatternPtr pattern(cairo_pattern_create_linear(a.x, a.y, b.x, b.y));
  AddStops(pattern.get(), *brush.Stops(), brush.Opacity());
  if (!PlaceInBrushSpace(pattern.get(), brush, Matrix3x2::Identity())) return {};
  return {std::move(pattern), 1};
}

// The ellipse becomes the unit circle at the origin, the gradient origin a focal point in it.
Paint RadialPaint(const RadialGradientBrush& brush) {
  const RadialGradientBrushProperties& p = brush.Properties();
  const auto& stops = brush.Stops()->Stops();
  // The negated test also catches a NaN radius, before the divisions below. The last stop's colour
  // then fills everything, so the list must not be empty.
  if (!(p.radiusX > 0 && p.radiusY > 0)) return {SolidPattern(stops.back().color, brush.Opacity()), 1};
  PatternPtr pattern(cairo_pattern_create_radial(p.gradientOriginOffset.x / p.radiusX,
                                                 p.gradientOriginOffset.y / p.radiusY, 0, 0, 0, 1));
  AddStops(pattern.get(), *brush.Stops(), brush.Opacity());
  // With center (50, 50) and radii 20 and 10, the point (70, 50) maps to (1, 0) and (50, 60) to
  // (0, 1), both on the unit circle.
  const Matrix3x2 unit = Matrix3x2::Translation(-p.center.x, -p.center.y) *
                         Matrix3x2::Scale(1 / p.radiusX, 1 / p.radiusY);
  if (!PlaceInBrushSpace(pattern.get(), brush, unit)) return {};
  return {std::move(pattern), 1};
}

Paint BitmapPaint(const BitmapBrush& brush, const Bitmap* target) {
  const auto& bitmap = brush.GetBitmap();
  if (!bitmap) return {};
  CheckDrawable(*bitmap, target);
  const BitmapBrushProperties& props = brush.Properties();
  PatternPtr pattern = BitmapPattern(*bitmap, props.interpolationMode, ExtendOf(props.extendModeX));
  cairo_matrix_t toPixels;
  cairo_pattern_get_matrix(pattern.get(), &toPixels);
  // PlaceInBrushSpace would overwrite the DPI scale that BitmapPattern set, so it is read back and
  // passed on: at 192 DPI, brush x = 10 is pixel 20. Opacity has no place in a surface pattern and
  // is returned as the alpha.
  const Matrix3x2 scale{static_cast<float>(toPixels.xx), 0, 0, static_cast<float>(toPixels.yy), 0, 0};
  if (!PlaceInBrushSpace(pattern.get(), brush, scale)) return {};
  return {std::move(pattern), brush.Opacity()};
}

}  // namespace

PatternPtr SolidPattern(const ColorF& c, double opacity) {
  return PatternPtr(cairo_pattern_create_rgba(Channel(c.r), Channel(c.g), Channel(c.b),
                                              Channel(c.a) * opacity));
}

cairo_matrix_t ToCairo(const Matrix3x2& m) {
  cairo_matrix_t c;
  // Cairo's argument order is xx, yx, xy, yy, x0, y0, so x' = m11 x + m21 y + m31 and nothing is
  // transposed.
  cairo_matrix_init(&c, m.m11, m.m12, m.m21, m.m22, m.m31, m.m32);
  return c;
}

cairo_filter_t ToCairo(InterpolationMode mode) {
  return mode == InterpolationMode::NearestNeighbor ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR;
}

Paint PaintOf(const Brush& brush, const Bitmap* target) {
  switch (brush.Kind()) {
    case BrushKind::SolidColor:
      return {SolidPattern(static_cast<const SolidColorBrush&>(brush).Color(), brush.Opacity()), 1};
    case BrushKind::LinearGradient:
      return LinearPaint(static_cast<const LinearGradientBrush&>(brush));
    case BrushKind::RadialGradient:
      return RadialPaint(static_cast<const RadialGradientBrush&>(brush));
    case BrushKind::Bitmap:
      return BitmapPaint(static_cast<const BitmapBrush&>(brush), target);
  }
  return {};
}

PatternPtr BitmapPattern(const Bitmap& bitmap, InterpolationMode mode, cairo_extend_t extend) {
  PatternPtr pattern(cairo_pattern_create_for_surface(CairoSurface(bitmap)));
  cairo_pattern_set_filter(pattern.get(), ToCairo(mode));
  cairo_pattern_set_extend(pattern.get(), extend);
  cairo_matrix_t m;
  cairo_matrix_init_scale(&m, bitmap.DpiX() / 96.0, bitmap.DpiY() / 96.0);
  cairo_pattern_set_matrix(pattern.get(), &m);
  return pattern;
}

void CheckDrawable(const Bitmap& bitmap, const Bitmap* target) {
  if (HasOption(bitmap.Options(), BitmapOptions::CannotDraw)) {
    throw GraphicsException(ErrorCode::InvalidArgument, "The bitmap cannot be drawn");
  }
  if (&bitmap == target) {
    throw GraphicsException(ErrorCode::InvalidArgument, "A bitmap cannot be drawn into itself");
  }
}

void AppendPath(cairo_t* cr, const PathData& path, PathUse use) {
  for (const PathFigure& f : path.figures) {
    if (use == PathUse::Fill && !f.filled) continue;
    cairo_move_to(cr, f.points[0].x, f.points[0].y);
    // Point 0 is the start; a line then takes one point and a curve three, so a line followed by a
    // curve needs five points. The counts are not checked here.
    std::size_t i = 1;
    for (SegmentKind kind : f.segments) {
      if (kind == SegmentKind::Line) {
        cairo_line_to(cr, f.points[i].x, f.points[i].y);
        i += 1;
      } else {
        cairo_curve_to(cr, f.points[i].x, f.points[i].y, f.points[i + 1].x, f.points[i + 1].y,
                       f.points[i + 2].x, f.points[i + 2].y);
        i += 3;
      }
    }
    if (f.closed) cairo_close_path(cr);
  }
}

cairo_status_t DrawCoverage(cairo_surface_t* surface, const PathData& path, FillMode fillMode,
                            const cairo_matrix_t& toDevice, bool aliased, double width, const StrokeStyle* style) {
  cairo_t* cr = cairo_create(surface);
  // Cairo transforms points as they are added, so the matrix has to be set before AppendPath.
  cairo_set_matrix(cr, &toDevice);
  cairo_set_antialias(cr, aliased ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_DEFAULT);
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  if (width != 0) {
    SetNativeStroke(cr, width, style, 0);
    AppendPath(cr, path, PathUse::Stroke);
    cairo_stroke(cr);
  } else {
    AppendPath(cr, path, PathUse::Fill);
    cairo_set_fill_rule(cr, fillMode == FillMode::Winding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
  }
  // A context keeps its first error and ignores later drawing, so one check covers every call
  // above. It must come before the destroy.
  const cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  return status;
}

}  // namespace Platform::Graphics::detail
