// Each operation of the graphics layer beside the same operation done directly in cairo (or
// pixman, where cairo has no projective transforms), at 1920×1080 and in the same run. Every row
// sets the render thread count and names it ("threads:N"); cairo and pixman draw on one thread,
// so they are compared with our one-thread rows, and our four-thread rows have no counterpart.
// Rates divide by real time, which several threads share.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pixman.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/PathGeometry.h"
#include "platform/graphics/RenderThreads.h"
#include "platform/graphics/Resampler.h"
#include "platform/graphics/SolidColorBrush.h"
#include "platform/graphics/StrokeStyle.h"

using namespace Platform::Graphics;

namespace {

// The shapes below use literal coordinates for this size, with (960, 540) as the centre, so
// changing it means changing them too.
constexpr std::uint32_t kWidth = 1920, kHeight = 1080;

// Steps round a circle of radius 520 by 80 degrees, two ninths of a turn, so nine points close
// after two turns and the edges cross. The walk starts at the top: k = 0 gives (960, 20), k = 1
// about (1472, 450).
std::vector<PointF> StarPoints() {
  std::vector<PointF> points;
  for (int k = 0; k < 9; ++k) {
    const double a = k * 4 * std::numbers::pi / 9;
    points.push_back({float(960 + 520 * std::sin(a)), float(540 - 520 * std::cos(a))});
  }
  return points;
}

// Runs from x = 20 to x = 1900 in segments + 1 points, even ones at y = 980 and odd ones at y =
// 100. With 200 segments the points are 9.4 pixels apart in x, with 20 they are 94 apart. segments
// must be at least 1, as it is the divisor.
std::vector<PointF> ZigzagPoints(int segments = 200) {
  std::vector<PointF> points;
  for (int i = 0; i <= segments; ++i) {
    points.push_back({20 + i * 1880.0f / segments, i % 2 ? 100.0f : 980.0f});
  }
  return points;
}

// Needs at least one point: the first begins the figure and the rest follow as lines. Callers
// build the path before their timed loop, so its construction is not in the rate. An open figure
// keeps two ends for a stroke to cap.
std::shared_ptr<PathGeometry> Geometry(const std::vector<PointF>& points, bool closed, FillMode mode) {
  auto path = PathGeometry::Create();
  auto sink = path->Open();
  sink->SetFillMode(mode);
  sink->BeginFigure(points[0], FigureBegin::Filled);
  sink->AddLines(std::span(points).subspan(1));
  sink->EndFigure(closed ? FigureEnd::Closed : FigureEnd::Open);
  sink->Close();
  return path;
}

// Adds to the current path of cr. The cairo rows call it inside the timed loop, because a new
// cairo_t starts with no path.
void CairoPolyline(cairo_t* cr, const std::vector<PointF>& points, bool closed) {
  cairo_move_to(cr, points[0].x, points[0].y);
  for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x, points[i].y);
  if (closed) cairo_close_path(cr);
}

// Holds a target for either side, of which a row draws on one. The cairo surface is a raw
// reference that the destructor releases.
struct Frame {
  std::shared_ptr<Bitmap> target = Bitmap::Create({kWidth, kHeight});
  // Members are initialised in declaration order, so target must stay above context, whose
  // initialiser reads it.
  std::shared_ptr<DeviceContext> context = [this] {
    auto c = DeviceContext::Create();
    c->Target(target);
    return c;
  }();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
  ~Frame() { cairo_surface_destroy(surface); }
};

// A photo-like picture: smooth gradients, so that sampling does real work.
std::shared_ptr<Bitmap> Picture() {
  auto picture = Bitmap::Create({kWidth, kHeight});
  for (std::uint32_t y = 0; y < kHeight; ++y) {
    std::uint8_t* row = picture->Bits() + std::size_t{picture->Stride()} * y;
    for (std::uint32_t x = 0; x < kWidth; ++x) {
      // With alpha at 255, colour values are the same premultiplied or not. This ramp reaches 254
      // at the right edge: 1919 * 255 / 1920, rounded down.
      row[4 * x] = std::uint8_t(x * 255 / kWidth);
      row[4 * x + 1] = std::uint8_t(y * 255 / kHeight);
      // Unlike the two ramps, the XOR changes from pixel to pixel, so a filter has differing
      // neighbours to mix.
      row[4 * x + 2] = std::uint8_t((x ^ y) & 255);
      row[4 * x + 3] = 255;
    }
  }
  // The pixels were written through the raw pointer, so the bitmap has to be told that its content
  // changed.
  picture->MarkDirty();
  return picture;
}

// Counts the whole frame, 2,073,600 pixels an iteration, however few the shape covers. Rates
// therefore compare rows that draw the same thing, not one shape with another.
void Pixels(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * std::int64_t{kWidth} * kHeight);
}

// The render thread count of the row (its argument) for as long as the row runs.
class RowThreads {
 public:
  // Reads the row's first argument, so a row using this class must be registered with one.
  explicit RowThreads(const benchmark::State& state) { RenderThreads::Count(static_cast<unsigned>(state.range(0))); }
  ~RowThreads() { RenderThreads::Count(0); }
  // A copy going out of scope would reset the count while the row was still running.
  RowThreads(const RowThreads&) = delete;
  RowThreads& operator=(const RowThreads&) = delete;
};

// Fills ---------------------------------------------------------------------------------------

void BM_FillStar_Ours(benchmark::State& state) {
  // Declared first, so the count is set before the frame is made and reset after the frame is
  // gone.
  RowThreads threads(state);
  Frame frame;
  // The edges wind twice round the middle of the star. The winding rule fills it, where the
  // alternate rule would leave a hole; the cairo row sets the same rule.
  const auto star = Geometry(StarPoints(), true, FillMode::Winding);
  // At alpha 0.8 a covered pixel is blended with what lies beneath. The target is not cleared
  // between frames, so they pile up: after three, 0.2 * 0.2 * 0.2 = 0.008 of the first content is
  // left.
  const auto brush = SolidColorBrush::Create({0.2f, 0.5f, 0.9f, 0.8f});
  for (auto _ : state) {
    frame.context->BeginDraw();
    frame.context->FillGeometry(*star, *brush);
    frame.context->EndDraw();
  }
  Pixels(state);
}

void BM_FillStar_Cairo(benchmark::State& state) {
  RowThreads threads(state);
  Frame frame;
  const auto points = StarPoints();
  for (auto _ : state) {
    cairo_t* cr = cairo_create(frame.surface);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_set_source_rgba(cr, 0.2, 0.5, 0.9, 0.8);
    CairoPolyline(cr, points, true);
    cairo_fill(cr);
    cairo_destroy(cr);
    // Finishes any drawing cairo still has pending, so that it falls inside the timed iteration.
    cairo_surface_flush(frame.surface);
  }
  Pixels(state);
}

void BM_FillEllipse_Ours(benchmark::State& state) {
  RowThreads threads(state);
  Frame frame;
  const auto brush = SolidColorBrush::Create({0.9f, 0.3f, 0.1f, 1});
  for (auto _ : state) {
    frame.context->BeginDraw();
    // Centre and radii: the ellipse spans x 60 to 1860 and y 40 to 1040, so it lies wholly inside
    // the frame.
    frame.context->FillEllipse({{960, 540}, 900, 500}, *brush);
    frame.context->EndDraw();
  }
  Pixels(state);
}

void BM_FillEllipse_Cairo(benchmark::State& state) {
  RowThreads threads(state);
  Frame frame;
  for (auto _ : state) {
    cairo_t* cr = cairo_create(frame.surface);
    cairo_set_source_rgba(cr, 0.9, 0.3, 0.1, 1);
    // Cairo has no ellipse call, so a unit circle is drawn under a scale. Points are transformed
    // as they join the path, and restore leaves the path alone, so the fill still sees the
    // ellipse.
    cairo_save(cr);
    cairo_translate(cr, 960, 540);
    cairo_scale(cr, 900, 500);
    cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_restore(cr);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(frame.surface);
  }
  Pixels(state);
}

// Strokes -------------------------------------------------------------------------------------

void StrokeOurs(benchmark::State& state, const StrokeStyle& style, float width = 8,
                int segments = 200) {
  Frame frame;
  const auto line = Geometry(ZigzagPoints(segments), false, FillMode::Alternate);
  const auto brush = SolidColorBrush::Create({0, 0, 0, 1});
  for (auto _ : state) {
    frame.context->BeginDraw();
    frame.context->DrawGeometry(*line, *brush, width, &style);
    frame.context->EndDraw();
  }
  Pixels(state);
}

// Dash lengths here are in pixels, while StrokeStyle takes them in stroke widths; callers multiply
// by the width to match. Caps and joins are fixed to round, as in RoundStyle.
void StrokeCairo(benchmark::State& state, std::vector<double> dashes, double width = 8,
                 int segments = 200) {
  Frame frame;
  const auto points = ZigzagPoints(segments);
  for (auto _ : state) {
    cairo_t* cr = cairo_create(frame.surface);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_set_line_width(cr, width);
    // Round caps are also what makes a zero-length dash visible, as a dot.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // An empty list passes a count of 0, which turns dashing off and gives a solid line.
    cairo_set_dash(cr, dashes.data(), int(dashes.size()), 0);
    CairoPolyline(cr, points, false);
    cairo_stroke(cr);
    cairo_destroy(cr);
    cairo_surface_flush(frame.surface);
  }
  Pixels(state);
}

std::shared_ptr<StrokeStyle> RoundStyle(std::vector<float> dashes) {
  return StrokeStyle::Create({CapStyle::Round, CapStyle::Round, CapStyle::Round, LineJoin::Round, 10,
                              dashes.empty() ? DashStyle::Solid : DashStyle::Custom},
                             dashes);
}

void BM_StrokeRound_Ours(benchmark::State& state) {
  RowThreads threads(state);
  // The temporary style lives until the end of this full expression, so the reference stays valid
  // for the whole run.
  StrokeOurs(state, *RoundStyle({}));
}
void BM_StrokeRound_Cairo(benchmark::State& state) {
  RowThreads threads(state);
  StrokeCairo(state, {});
}

// Round dots one width across, 1.5 widths apart.
void BM_StrokeDotted_Ours(benchmark::State& state) {
  RowThreads threads(state);
  StrokeOurs(state, *RoundStyle({0, 1.5f}));
}
void BM_StrokeDotted_Cairo(benchmark::State& state) {
  RowThreads threads(state);
  // 1.5 widths of 8 pixels is 12: dots 8 pixels across with gaps of 4.
  StrokeCairo(state, {0, 12});
}

// The freehand brush's default: dots 1/70 of the width apart, which merge into a line and are
// drawn as one. Cairo drawing the same merged line (a round stroke of the same width) is the same
// work; cairo drawing each of the 60,000 dots is not, and its row says so.
void BM_StrokeDenseDots_Ours(benchmark::State& state) {
  RowThreads threads(state);
  // Width 20 and 20 segments: the line is about 17,700 pixels long and the dots 20 / 70 = 0.29
  // pixels apart, which gives some 62,000 dots.
  StrokeOurs(state, *RoundStyle({0, 1 / 70.0f}), 20, 20);
}
void BM_StrokeDenseDots_CairoMergedLine(benchmark::State& state) {
  RowThreads threads(state);
  StrokeCairo(state, {}, 20, 20);
}
void BM_StrokeDenseDots_CairoEachDot_not_same_work(benchmark::State& state) {
  RowThreads threads(state);
  StrokeCairo(state, {0, 20 / 70.0}, 20, 20);
}

// Different caps at the two ends: drawn by our own dasher and caps, which cairo cannot do; its
// cairo reference is the round stroke above.
void BM_StrokeMixedCaps_Ours(benchmark::State& state) {
  RowThreads threads(state);
  // In stroke widths: at the default width of 8, dashes of 24 pixels and gaps of 8.
  const float dashes[] = {3, 1};
  StrokeOurs(state, *StrokeStyle::Create({CapStyle::Triangle, CapStyle::Round, CapStyle::Square,
                                          LineJoin::Round, 10, DashStyle::Custom},
                                         dashes));
}

// Resampling ----------------------------------------------------------------------------------

const Matrix3x2 kTurn = Matrix3x2::Rotation(10, {960, 540}) * Matrix3x2::Scale(0.9f, 0.9f, {960, 540});

// Calls the resampler directly; the next row draws the same picture and matrix through a device
// context.
void BM_WarpAffine_Ours(benchmark::State& state) {
  RowThreads threads(state);
  const auto picture = Picture();
  const auto out = Bitmap::Create({kWidth, kHeight});
  for (auto _ : state) Resampler::Warp(*picture, kTurn, *out, {0, 0});
  Pixels(state);
}

void BM_DrawBitmapTransformed_Ours(benchmark::State& state) {
  RowThreads threads(state);
  Frame frame;
  const auto picture = Picture();
  for (auto _ : state) {
    frame.context->BeginDraw();
    // The turned, shrunken picture leaves the corners uncovered and its edges partly covered, so
    // without this the edges would blend with the previous frame.
    frame.context->Clear();
    frame.context->Transform(kTurn);
    frame.context->DrawBitmap(*picture);
    frame.context->EndDraw();
  }
  Pixels(state);
}

void BM_WarpAffine_Cairo(benchmark::State& state) {
  RowThreads threads(state);
  Frame frame;
  const auto picture = Picture();
  // The surface borrows the picture's pixels, so the picture must outlive it.
  cairo_surface_t* source = cairo_image_surface_create_for_data(
      picture->Bits(), CAIRO_FORMAT_ARGB32, kWidth, kHeight, int(picture->Stride()));
  for (auto _ : state) {
    cairo_t* cr = cairo_create(frame.surface);
    cairo_matrix_t m;
    // Both sides compute x' = m11 * x + m21 * y + m31, so the six values pass over in this order,
    // untransposed.
    cairo_matrix_init(&m, kTurn.m11, kTurn.m12, kTurn.m21, kTurn.m22, kTurn.m31, kTurn.m32);
    cairo_set_matrix(cr, &m);
    // Cairo fixes a source to the matrix in force when it is set, so the matrix has to come first.
    // The filter belongs to that source pattern and has to come after.
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    // Replaces the destination outright, with transparent pixels where the picture does not reach,
    // so no separate clear is needed.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(frame.surface);
  }
  cairo_surface_destroy(source);
  Pixels(state);
}

// Factors apply from left to right: the centre moves to the origin, the plane turns about the
// vertical axis, perspective is applied, and the centre moves back. (960, 540) thus stays in
// place.
Matrix4x4 Tilt() {
  return Matrix4x4::Translation(-960, -540, 0) * Matrix4x4::RotationY(25) *
         Matrix4x4::PerspectiveProjection(2000) * Matrix4x4::Translation(960, 540, 0);
}

void BM_WarpPerspective_Ours(benchmark::State& state) {
  RowThreads threads(state);
  const auto picture = Picture();
  const auto out = Bitmap::Create({kWidth, kHeight});
  const Matrix4x4 tilt = Tilt();
  for (auto _ : state) Resampler::Warp(*picture, tilt, *out, {0, 0});
  Pixels(state);
}

// pixman's own projective sampling, in 16.16 fixed point.
void BM_WarpPerspective_Pixman(benchmark::State& state) {
  RowThreads threads(state);
  const auto picture = Picture();
  const auto out = Bitmap::Create({kWidth, kHeight});
  // Binding a reference to a member of the temporary keeps the whole matrix alive until the end of
  // the function.
  const auto& m = Tilt().m;
  // Output to source: the inverse of the plane's homography, in column form.
  const double h[3][3] = {{m[0][0], m[1][0], m[3][0]}, {m[0][1], m[1][1], m[3][1]}, {m[0][3], m[1][3], m[3][3]}};
  // h leaves out index 2 of the matrix: the picture lies at z = 0 and the resulting z is not used.
  pixman_f_transform forward, inverse;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) forward.m[r][c] = h[r][c];
  }
  // Pixman asks where in the source an output pixel comes from, hence the inverse. It is taken in
  // floating point, before the entries are rounded to steps of 1/65536.
  pixman_f_transform_invert(&inverse, &forward);
  pixman_transform transform;
  pixman_transform_from_pixman_f_transform(&transform, &inverse);
  // Both images borrow the bitmaps' memory, and are released below while the bitmaps still live.
  pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight,
                                                 reinterpret_cast<std::uint32_t*>(picture->Bits()),
                                                 int(picture->Stride()));
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight,
                                                 reinterpret_cast<std::uint32_t*>(out->Bits()),
                                                 int(out->Stride()));
  pixman_image_set_transform(src, &transform);
  pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  for (auto _ : state) {
    // The source operator overwrites the output, so iterations do not build on one another.
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
  }
  pixman_image_unref(src);
  pixman_image_unref(dst);
  Pixels(state);
}

}  // namespace

// Our rows that split work over the render threads also run on four.
void OneThread(benchmark::internal::Benchmark* b) {
  // The argument is the value RowThreads reads as range(0); its name puts "threads:1" in the row's
  // name.
  b->Arg(1)->ArgName("threads")->Unit(benchmark::kMillisecond)->UseRealTime();
}
void OneAndFourThreads(benchmark::internal::Benchmark* b) {
  b->Arg(1)->Arg(4)->ArgName("threads")->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_FillStar_Ours)->Apply(OneThread);
BENCHMARK(BM_FillStar_Cairo)->Apply(OneThread);
BENCHMARK(BM_FillEllipse_Ours)->Apply(OneThread);
BENCHMARK(BM_FillEllipse_Cairo)->Apply(OneThread);
BENCHMARK(BM_StrokeRound_Ours)->Apply(OneThread);
BENCHMARK(BM_StrokeRound_Cairo)->Apply(OneThread);
BENCHMARK(BM_StrokeDotted_Ours)->Apply(OneThread);
BENCHMARK(BM_StrokeDotted_Cairo)->Apply(OneThread);
BENCHMARK(BM_StrokeDenseDots_Ours)->Apply(OneThread);
BENCHMARK(BM_StrokeDenseDots_CairoMergedLine)->Apply(OneThread);
BENCHMARK(BM_StrokeDenseDots_CairoEachDot_not_same_work)->Apply(OneThread);
BENCHMARK(BM_StrokeMixedCaps_Ours)->Apply(OneThread);
BENCHMARK(BM_WarpAffine_Ours)->Apply(OneAndFourThreads);
BENCHMARK(BM_DrawBitmapTransformed_Ours)->Apply(OneAndFourThreads);
BENCHMARK(BM_WarpAffine_Cairo)->Apply(OneThread);
BENCHMARK(BM_WarpPerspective_Ours)->Apply(OneAndFourThreads);
BENCHMARK(BM_WarpPerspective_Pixman)->Apply(OneThread);
