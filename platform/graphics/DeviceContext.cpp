/*
 * Draws filled and stroked shapes, bitmaps, images and coverage into a target bitmap through a
 * cairo context that lives only between BeginDraw and EndDraw. Most drawing calls run their body
 * inside Run, which reports the touched region and rebuilds the context after a failure; within it
 * Prepare loads transform, antialiasing and operator for one primitive. Fills end in
 * FillCurrentPath and strokes in Stroke, and both fall back on PaintClipped when brush alpha, a
 * mask or a coverage has to be applied once to the whole shape. Layers sit on a stack that mirrors
 * cairo's saves, clips and groups, so pushes and pops must nest.
 */
#include "platform/graphics/DeviceContext.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/graphics/CoverageMask.h"
#include "platform/graphics/CoverageRuns.h"
#include "platform/graphics/GraphicsException.h"
#include "platform/graphics/detail/Cairo.h"
#include "platform/graphics/detail/CoverageBlitter.h"
#include "platform/graphics/detail/DeviceClip.h"
#include "platform/graphics/detail/PathData.h"
#include "platform/graphics/detail/Rects.h"
#include "platform/graphics/detail/Stroker.h"

namespace Platform::Graphics {
namespace {

using detail::Paint;
using detail::PatternPtr;

// Curves are flattened to this many device pixels where we stroke them ourselves.
constexpr double kDeviceTolerance = 0.1;

[[noreturn]] void WrongState(const char* message) {
  throw GraphicsException(ErrorCode::WrongState, message);
}

cairo_operator_t ToCairo(CompositeMode mode) {
  switch (mode) {
    case CompositeMode::SourceOver: return CAIRO_OPERATOR_OVER;
    case CompositeMode::DestinationOver: return CAIRO_OPERATOR_DEST_OVER;
    case CompositeMode::SourceIn: return CAIRO_OPERATOR_IN;
    case CompositeMode::DestinationIn: return CAIRO_OPERATOR_DEST_IN;
    case CompositeMode::SourceOut: return CAIRO_OPERATOR_OUT;
    case CompositeMode::DestinationOut: return CAIRO_OPERATOR_DEST_OUT;
    case CompositeMode::SourceAtop: return CAIRO_OPERATOR_ATOP;
    case CompositeMode::DestinationAtop: return CAIRO_OPERATOR_DEST_ATOP;
    case CompositeMode::Xor: return CAIRO_OPERATOR_XOR;
    case CompositeMode::Plus: return CAIRO_OPERATOR_ADD;
    // Both copies use the same operator. The difference is made in DrawImage, where IsUnbounded
    // names only SourceCopy: BoundedSourceCopy is clipped to the image's rectangle, while
    // SourceCopy also replaces what lies outside it.
    case CompositeMode::SourceCopy:
    case CompositeMode::BoundedSourceCopy: return CAIRO_OPERATOR_SOURCE;
  }
  return CAIRO_OPERATOR_OVER;
}

// Modes whose result outside the image differs from leaving the target alone.
bool IsUnbounded(CompositeMode mode) {
  return mode == CompositeMode::SourceIn || mode == CompositeMode::DestinationIn ||
         mode == CompositeMode::SourceOut || mode == CompositeMode::DestinationAtop ||
         mode == CompositeMode::SourceCopy;
}

RectF Intersect(const RectF& a, const RectF& b) {
  // Disjoint boxes give an inverted result, not a tidy empty one: spans 0 to 10 and 20 to 30 yield
  // left 20 and right 10. Test the result with IsEmpty before measuring it.
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

RectF Offset(const RectF& r, PointF by) {
  return {r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y};
}

// The user-space box around the device rectangle of the whole target.
RectF VisibleUserBox(cairo_t* cr, const Bitmap& target) {
  const double w = target.PixelSize().width, h = target.PixelSize().height;
  double xs[4] = {0, w, 0, w}, ys[4] = {0, 0, h, h};
  // Relies on the matrix that Prepare has set. All four corners are mapped because under a
  // rotation any of them can be the extreme one. With a plain scale of 2, a target of 200 by 100
  // pixels gives the box 0, 0, 100, 50.
  for (int i = 0; i < 4; ++i) cairo_device_to_user(cr, &xs[i], &ys[i]);
  return {static_cast<float>(*std::min_element(xs, xs + 4)),
          static_cast<float>(*std::min_element(ys, ys + 4)),
          static_cast<float>(*std::max_element(xs, xs + 4)),
          static_cast<float>(*std::max_element(ys, ys + 4))};
}

// Adds the distances between neighbouring points inside each figure, with no leg from one figure
// to the next: points (0,0), (3,4), (3,10) give 5 + 6 = 11. Where the points are Bezier controls,
// the curve is never longer than these legs.
double PathLengthBound(const detail::PathData& path) {
  double total = 0;
  for (const detail::PathFigure& f : path.figures) {
    for (std::size_t i = 1; i < f.points.size(); ++i) {
      total += std::hypot(f.points[i].x - f.points[i - 1].x, f.points[i].y - f.points[i - 1].y);
    }
  }
  return total;
}

// The bitmap's DIP rectangle `from` stretched over the user-space rectangle `to`, edges padded.
PatternPtr StretchedPattern(const Bitmap& bitmap, InterpolationMode mode, const RectF& to,
                            const RectF& from) {
  PatternPtr pattern = detail::BitmapPattern(bitmap, mode, CAIRO_EXTEND_PAD);
  // A cairo pattern matrix runs from user space to the pattern's pixels, so the steps go from `to`
  // back to `from` and then from DIPs to pixels. With `to` 10..30, `from` 0..40 and 192 DPI, x =
  // 20 becomes 10, then 20, then pixel 40. The widths and heights of `to` are divisors, so it must
  // not be empty.
  const Matrix3x2 toSource =
      Matrix3x2::Translation(-to.left, -to.top) *
      Matrix3x2::Scale(from.Width() / to.Width(), from.Height() / to.Height()) *
      Matrix3x2::Translation(from.left, from.top) *
      Matrix3x2::Scale(bitmap.DpiX() / 96, bitmap.DpiY() / 96);
  const cairo_matrix_t m = detail::ToCairo(toSource);
  cairo_pattern_set_matrix(pattern.get(), &m);
  return pattern;
}

cairo_matrix_t DeviceMatrix(cairo_t* cr) {
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  return m;
}

// How many device pixels one user unit spans at most.
double DeviceScale(cairo_t* cr) {
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  // The columns (xx, yx) and (xy, yy) are where the unit x and y vectors land, and the longer one
  // counts. A scale of 2 by 3 compares 4 with 9 and gives 3.
  return std::sqrt(std::max(m.xx * m.xx + m.yx * m.yx, m.xy * m.xy + m.yy * m.yy));
}

// A figure with a non-zero dashStart begins partway through the dash pattern. Stroke and
// StrokeNatively both ask this, and their answers must agree: the first avoids painting such
// figures directly, the second strokes them one at a time.
bool HasDashStarts(const detail::PathData& path) {
  return std::any_of(path.figures.begin(), path.figures.end(),
                     [](const detail::PathFigure& f) { return f.dashStart != 0; });
}

// Strokes with what SetNativeStroke set. cairo starts the dash pattern afresh at every figure, so
// figures cut out of longer ones are stroked one by one, each with the offset its cut left.
void StrokeNatively(cairo_t* cr, const detail::PathData& path) {
  const int count = cairo_get_dash_count(cr);
  // Without dashes the offsets have no effect, and without offsets one cairo_stroke serves all
  // figures, which also paints overlaps between them once.
  if (count == 0 || !HasDashStarts(path)) {
    detail::AppendPath(cr, path, false);
    cairo_stroke(cr);
    return;
  }
  std::vector<double> dashes(static_cast<std::size_t>(count));
  double offset = 0;
  cairo_get_dash(cr, dashes.data(), &offset);
  // Dashes and gaps alternate, so an odd count needs two rounds before the pattern repeats: {4, 2,
  // 1} has period 14, while {4, 2} has 6. With the latter, offset 1 and dashStart 20 give 21,
  // reduced to 3.
  const double period = std::accumulate(dashes.begin(), dashes.end(), 0.0) * (count % 2 == 1 ? 2 : 1);
  detail::PathData one;
  one.fillMode = path.fillMode;
  for (const detail::PathFigure& figure : path.figures) {
    one.figures.assign(1, figure);
    // Reduced to one period: cairo walks a large offset dash by dash.
    cairo_set_dash(cr, dashes.data(), count, std::fmod(offset + figure.dashStart, period));
    detail::AppendPath(cr, one, false);
    // cairo_stroke also clears the current path, so the next figure starts from an empty one.
    cairo_stroke(cr);
  }
}

}  // namespace

std::shared_ptr<DeviceContext> DeviceContext::Create() {
  return std::shared_ptr<DeviceContext>(new DeviceContext());
}

// Going away in the middle of drawing flushes the target but pops no layers, so content still held
// in a layer's group is not composed.
DeviceContext::~DeviceContext() { Unbind(); }

// The checks come first, so a refused bitmap or an open layer leaves the old target bound. A null
// target is accepted; drawing then throws NoTarget until another is set.
void DeviceContext::Target(std::shared_ptr<Bitmap> target) {
  if (target && !HasOption(target->Options(), BitmapOptions::Target)) {
    throw GraphicsException(ErrorCode::InvalidArgument, "The bitmap is not a target bitmap");
  }
  if (!layers_.empty()) WrongState("Target changed while a layer is open");
  // The old context is flushed and destroyed while target_ still holds the bitmap it draws into.
  Unbind();
  target_ = std::move(target);
  if (drawing_) Bind();
}

void DeviceContext::Bind() {
  // Does nothing without a target or when already bound, so BeginDraw may come before Target. A
  // new context needs no further setup, as Prepare sets its state for each primitive.
  if (!target_ || cr_) return;
  cr_ = cairo_create(detail::CairoSurface(*target_));
  // cairo_create does not return null on failure but a context in an error state, which still has
  // to be destroyed.
  if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) {
    cairo_destroy(cr_);
    cr_ = nullptr;
    throw GraphicsException(ErrorCode::OutOfMemory, "Cannot draw into the target");
  }
}

void DeviceContext::Unbind() {
  if (!cr_) return;
  // cairo_get_target names the surface the context was created for, even while a group is open, so
  // the flush reaches the target bitmap itself.
  cairo_surface_flush(cairo_get_target(cr_));
  cairo_destroy(cr_);
  cr_ = nullptr;
}

void DeviceContext::BeginDraw() {
  if (drawing_) WrongState("BeginDraw while drawing");
  drawing_ = true;
  Bind();
}

void DeviceContext::EndDraw() {
  if (!drawing_) WrongState("EndDraw without BeginDraw");
  // Noted before the loop empties the stack. Open layers are still composed and the context
  // released, and only then is the imbalance reported, so the object is ready for another
  // BeginDraw.
  const bool unbalanced = !layers_.empty();
  try {
    while (!layers_.empty()) PopLayer();
  } catch (...) {
    // The remaining layers belong to a context that is about to go; left on the stack they would
    // block Target and be popped in a later drawing.
    layers_.clear();
    drawing_ = false;
    Unbind();
    throw;
  }
  drawing_ = false;
  Unbind();
  if (unbalanced) WrongState("EndDraw with a layer still open");
}

void DeviceContext::Transform(const Matrix3x2& value) {
  // Only stored here and read by the next primitive or push; layers already open keep their
  // device-space clips. A finite but singular matrix is accepted, and Prepare then returns null
  // for it.
  if (!value.IsFinite()) throw GraphicsException(ErrorCode::InvalidArgument, "Transform is not finite");
  transform_ = value;
}

void DeviceContext::SetDpi(float dpiX, float dpiY) {
  // Zero for both means the default of 96, but zero for just one fails the next check: (0, 0)
  // becomes (96, 96), while (0, 120) throws. Writing the test as !(x > 0) also catches NaN.
  if (dpiX == 0 && dpiY == 0) dpiX = dpiY = 96;
  if (!(dpiX > 0) || !(dpiY > 0) || !std::isfinite(dpiX) || !std::isfinite(dpiY)) {
    throw GraphicsException(ErrorCode::InvalidArgument, "DPI must be positive");
  }
  dpiX_ = dpiX;
  dpiY_ = dpiY;
}

// Readies cairo for one primitive; none when the transform leaves nothing to draw.
cairo_t* DeviceContext::Prepare() {
  if (!drawing_) WrongState("Drawing outside BeginDraw and EndDraw");
  if (!target_) throw GraphicsException(ErrorCode::NoTarget, "The device context has no target");
  // The user's transform comes first, then DIPs become pixels: a translation of 10 at 192 DPI
  // moves by 20 pixels.
  const Matrix3x2 toDevice = transform_ * Matrix3x2::Scale(dpiX_ / 96, dpiY_ / 96);
  // cairo goes into an error state when handed a singular matrix, so it never gets one. Callers
  // must check for null and return.
  if (!toDevice.IsInvertible()) return nullptr;
  const cairo_matrix_t m = detail::ToCairo(toDevice);
  cairo_set_matrix(cr_, &m);
  // The current path is not part of what cairo_save and cairo_restore handle, so leftovers from an
  // earlier call are dropped here.
  cairo_new_path(cr_);
  cairo_set_antialias(cr_, antialias_ == Graphics::AntialiasMode::Aliased ? CAIRO_ANTIALIAS_NONE
                                                                          : CAIRO_ANTIALIAS_DEFAULT);
  cairo_set_operator(cr_, blend_ == Graphics::PrimitiveBlend::Copy ? CAIRO_OPERATOR_SOURCE
                                                                   : CAIRO_OPERATOR_OVER);
  return cr_;
}

void DeviceContext::Reset() {
  if (!cr_) return;
  Unbind();
  Bind();
  // Repeats the save, clip and group of each open layer from the bottom up, so that later PopLayer
  // calls find the matching state. What was already drawn into a layer's group went with the old
  // context.
  for (const Layer& layer : layers_) Apply(layer);
}

// A call that fails midway, or leaves cairo in error (which ignores everything after), gets a
// fresh cairo context, so that no saved state, clip or group of it lingers.
template <class Body>
void DeviceContext::Run(Body&& body) {
  // Images made from the target must see every change, failed calls included.
  // Where it drew goes with it, so that what was made from the target is redone only there.
  struct Drawn {
    DeviceContext* self;
    Bitmap* target;
    // Runs on every way out of Run, whether return or exception, and reads drawn_ only then, so
    // the body can set the region at any point.
    ~Drawn() {
      if (target) detail::MarkDrawn(*target, self->drawn_);
    }
  } drawn{this, target_.get()};
  // Clears the region of the previous call. A body that never sets it, such as Clear, hands
  // MarkDrawn no narrower region.
  drawn_.reset();
  try {
    body();
  } catch (...) {
    Reset();
    throw;
  }
  // A cairo error sticks to the context, so this one check after the body covers all the cairo
  // calls made in it.
  const cairo_status_t status = cr_ ? cairo_status(cr_) : CAIRO_STATUS_SUCCESS;
  if (status == CAIRO_STATUS_SUCCESS) return;
  Reset();
  throw GraphicsException(status == CAIRO_STATUS_NO_MEMORY ? ErrorCode::OutOfMemory : ErrorCode::Fail,
                          cairo_status_to_string(status));
}

// Records in drawn_ the pixel box that a primitive can touch. Box and margin are in user units and
// go through the current matrix, so Prepare must have run. For a box of 10..20 with margin 1 at
// scale 2, the edges land on 18 and 42, and the extra pixel makes that 17..43 before it is cut to
// the target.
void DeviceContext::DrawsWithin(const RectF& box, double margin) {
  double xs[4] = {box.left - margin, box.right + margin, box.left - margin, box.right + margin};
  double ys[4] = {box.top - margin, box.top - margin, box.bottom + margin, box.bottom + margin};
  for (int i = 0; i < 4; ++i) {
    cairo_user_to_device(cr_, &xs[i], &ys[i]);
    // Returning here leaves drawn_ empty, so no region is claimed that cannot be computed.
    if (!std::isfinite(xs[i]) || !std::isfinite(ys[i])) return;
  }
  // A pixel more on each side for antialiasing.
  const RectI reach{detail::ClampToInt(std::floor(*std::min_element(xs, xs + 4)) - 1),
                    detail::ClampToInt(std::floor(*std::min_element(ys, ys + 4)) - 1),
                    detail::ClampToInt(std::ceil(*std::max_element(xs, xs + 4)) + 1),
                    detail::ClampToInt(std::ceil(*std::max_element(ys, ys + 4)) + 1)};
  const SizeU size = target_->PixelSize();
  drawn_ = detail::Intersect(reach, {0, 0, static_cast<std::int32_t>(size.width), static_cast<std::int32_t>(size.height)});
}

void DeviceContext::Clear(const std::optional<ColorF>& color) {
  Run([&] {
    if (!drawing_) WrongState("Clear outside BeginDraw and EndDraw");
    if (!target_) throw GraphicsException(ErrorCode::NoTarget, "The device context has no target");
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    // Replaces pixels instead of blending, so a translucent colour lands as it is. Clips of open
    // layers still apply, and inside a gathered layer only its group is cleared. Prepare is not
    // used, so a singular transform does not stop a clear.
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
    const PatternPtr solid = detail::SolidPattern(color.value_or(ColorF{}), 1);
    cairo_set_source(cr_, solid.get());
    cairo_paint(cr_);
    cairo_restore(cr_);
  });
}

void DeviceContext::ClipToUserBox(double x1, double y1, double x2, double y2) {
  double xs[4] = {x1, x2, x1, x2}, ys[4] = {y1, y1, y2, y2};
  // The clip becomes the whole-pixel box around the transformed corners: edges at 1.2 and 3.6 give
  // 1 and 4. It is laid under the identity matrix so that its edges fall on pixel borders, and the
  // caller's matrix is put back afterwards.
  for (int i = 0; i < 4; ++i) cairo_user_to_device(cr_, &xs[i], &ys[i]);
  cairo_matrix_t m;
  cairo_get_matrix(cr_, &m);
  cairo_identity_matrix(cr_);
  const double left = std::floor(*std::min_element(xs, xs + 4));
  const double top = std::floor(*std::min_element(ys, ys + 4));
  cairo_rectangle(cr_, left, top, std::ceil(*std::max_element(xs, xs + 4)) - left,
                  std::ceil(*std::max_element(ys, ys + 4)) - top);
  cairo_clip(cr_);
  cairo_set_matrix(cr_, &m);
}

// Paints inside the current clip (and through `coverage` when given): the paint's pattern
// times its alpha, times the mask's alpha, under the current operator.
void DeviceContext::PaintClipped(const Paint& paint, const Paint* mask, cairo_pattern_t* coverage) {
  const bool over = cairo_get_operator(cr_) == CAIRO_OPERATOR_OVER;
  // Only source-over may take the alpha directly. Under the copy operator, cairo_paint_with_alpha
  // would mix with the old pixel: at alpha 0.5 half of it would remain, where a copy must store
  // the half-transparent paint itself.
  if (over && !mask && !coverage) {
    cairo_set_source(cr_, paint.pattern.get());
    cairo_paint_with_alpha(cr_, paint.alpha);
    return;
  }
  // cairo_mask has no place for an additional alpha, so this shortcut holds only when both alphas
  // are full.
  if (over && mask && !coverage && paint.alpha >= 1 && mask->alpha >= 1) {
    cairo_set_source(cr_, paint.pattern.get());
    cairo_mask(cr_, mask->pattern.get());
    return;
  }
  // Composes paint, alpha and mask on a transparent group first, so that the real operator is
  // applied once to the finished result.
  cairo_push_group(cr_);
  cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
  cairo_set_source(cr_, paint.pattern.get());
  cairo_paint_with_alpha(cr_, paint.alpha);
  if (mask) {
    // Destination-in keeps the group's colour and multiplies it by the mask's alpha: paint at 0.5
    // through a mask at 0.5 leaves 0.25.
    cairo_set_operator(cr_, CAIRO_OPERATOR_DEST_IN);
    cairo_set_source(cr_, mask->pattern.get());
    cairo_paint_with_alpha(cr_, mask->alpha);
  }
  // Popping also brings back the operator in force before the push, so the final paint uses the
  // caller's blend mode and not the group's.
  const PatternPtr composed(cairo_pop_group(cr_));
  cairo_set_source(cr_, composed.get());
  if (coverage) {
    cairo_mask(cr_, coverage);
  } else {
    cairo_paint(cr_);
  }
}

// Expects the path and the fill rule to be set already, and consumes the path.
void DeviceContext::FillCurrentPath(const Paint& paint, const Paint* mask) {
  if (!mask && paint.alpha >= 1) {
    cairo_set_source(cr_, paint.pattern.get());
    cairo_fill(cr_);
    return;
  }
  cairo_save(cr_);
  // With alpha or a mask the shape becomes a clip, which cairo_clip takes from the current path.
  // The surrounding save and restore remove it again, since a cairo clip can otherwise only
  // shrink.
  cairo_clip(cr_);
  PaintClipped(paint, mask, nullptr);
  cairo_restore(cr_);
}

void DeviceContext::FillPath(const detail::PathData& path, const Brush& brush,
                             const Brush* opacityBrush) {
  Run([&] {
    cairo_t* cr = Prepare();
    if (!cr) return;
    path.CheckFinite();
    const Paint paint = detail::PaintOf(brush, target_.get());
    std::optional<Paint> mask;
    if (opacityBrush) mask = detail::PaintOf(*opacityBrush, target_.get());
    // A brush or mask that yields no pattern makes the whole fill draw nothing, without an error.
    if (!paint.pattern || (mask && !mask->pattern)) return;
    const auto clipped = detail::ClipFillToDevice(path, DeviceMatrix(cr), target_->PixelSize().width,
                                                  target_->PixelSize().height);
    bool found = false;
    // The box around the control points also encloses the curves, so it is enough for the drawn
    // region. It is taken from the clipped path when there is one, as that is what gets drawn.
    const RectF box = (clipped ? *clipped : path).ControlBounds(found);
    if (found) DrawsWithin(box, 0);
    detail::AppendPath(cr, clipped ? *clipped : path, true);
    cairo_set_fill_rule(cr, path.fillMode == FillMode::Winding ? CAIRO_FILL_RULE_WINDING
                                                               : CAIRO_FILL_RULE_EVEN_ODD);
    FillCurrentPath(paint, mask ? &*mask : nullptr);
  });
}

void DeviceContext::StrokePath(const detail::PathData& path, const Brush& brush, float width,
                               const StrokeStyle* style) {
  Run([&] {
    cairo_t* cr = Prepare();
    // Zero, negative, NaN and infinite widths draw nothing and raise no error.
    if (!cr || !(width > 0) || !std::isfinite(width)) return;
    path.CheckFinite();
    const Paint paint = detail::PaintOf(brush, target_.get());
    if (!paint.pattern) return;
    const double scale = DeviceScale(cr);
    const bool dashed = style && !style->Dashes().empty();
    // The clipper works in device pixels, so the user-space margin is multiplied by the scale. It
    // is told about dashes because cutting a figure shifts where its pattern begins, which
    // dashStart then carries.
    const auto clipped = detail::ClipStrokeToDevice(path, DeviceMatrix(cr), target_->PixelSize().width,
                                                    target_->PixelSize().height, detail::StrokeMargin(width, style) * scale,
                                                    dashed);
    const detail::PathData& drawn = clipped ? *clipped : path;
    bool found = false;
    const RectF box = drawn.ControlBounds(found);
    // The margin stays in user units here, because DrawsWithin transforms the widened box itself.
    if (found) DrawsWithin(box, detail::StrokeMargin(width, style));
    if (style && detail::DotsMergeIntoALine(*style, width, scale)) {
      static const std::shared_ptr<StrokeStyle> round = StrokeStyle::Create(
          {CapStyle::Round, CapStyle::Round, CapStyle::Round, LineJoin::Round});
      // The run of dots is replaced by a plain line with round caps. The tolerance is a device
      // length brought back to user units: 0.1 pixel at scale 2 is 0.05.
      Stroke(detail::DotRunAsLine(drawn, *style, width, kDeviceTolerance / scale), paint, width,
             round.get());
    } else {
      Stroke(drawn, paint, width, style);
    }
  });
}

void DeviceContext::Stroke(const detail::PathData& path, const Paint& paint, float width,
                           const StrokeStyle* style) {
  // The branch for own caps dereferences style, so CairoStrokes has to answer true for a null
  // style.
  const bool native = detail::CairoStrokes(style);
  // Figures stroked one by one must not paint their overlaps twice: they go through coverage.
  if (native && paint.alpha >= 1 && !HasDashStarts(path)) {
    detail::SetNativeStroke(cr_, width, style, PathLengthBound(path));
    cairo_set_source(cr_, paint.pattern.get());
    StrokeNatively(cr_, path);
    return;
  }
  // Cover the stroke first, then paint through the coverage, so overlapping parts of the
  // stroke are painted once.
  bool found = false;
  const RectF box = path.ControlBounds(found);
  if (!found) return;
  const double margin = detail::StrokeMargin(width, style);
  cairo_save(cr_);
  // ClipToUserBox adds its rectangle to the current path, so that path must be empty or it would
  // join the clip.
  cairo_new_path(cr_);
  // A group is only as large as the clip, so this keeps the coverage surface near the stroke's
  // size.
  ClipToUserBox(box.left - margin, box.top - margin, box.right + margin, box.bottom + margin);
  cairo_push_group_with_content(cr_, CAIRO_CONTENT_ALPHA);
  cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
  // Opaque black laid over itself stays at full coverage. Painted directly at alpha 0.5, a spot
  // covered twice would end at 0.75; applied afterwards through the coverage, it stays at 0.5.
  cairo_set_source_rgba(cr_, 0, 0, 0, 1);
  if (native) {
    detail::SetNativeStroke(cr_, width, style, PathLengthBound(path));
    StrokeNatively(cr_, path);
  } else {
    detail::StrokeWithOwnCaps(cr_, path, width, *style, kDeviceTolerance / DeviceScale(cr_));
  }
  const PatternPtr coverage(cairo_pop_group(cr_));
  // The pop has restored the operator that Prepare chose, so PaintClipped sees the context's blend
  // mode.
  PaintClipped(paint, nullptr, coverage.get());
  cairo_restore(cr_);
}

void DeviceContext::FillGeometry(const Geometry& geometry, const Brush& brush,
                                 const Brush* opacityBrush) {
  FillPath(geometry.Path(), brush, opacityBrush);
}

void DeviceContext::DrawGeometry(const Geometry& geometry, const Brush& brush, float strokeWidth,
                                 const StrokeStyle* style) {
  StrokePath(geometry.Path(), brush, strokeWidth, style);
}

void DeviceContext::DrawLine(PointF from, PointF to, const Brush& brush, float strokeWidth,
                             const StrokeStyle* style) {
  detail::PathData path;
  // One figure with two points and the single segment between them; everything else is left to
  // StrokePath.
  detail::PathFigure& figure = path.figures.emplace_back();
  figure.points = {from, to};
  figure.segments = {detail::SegmentKind::Line};
  StrokePath(path, brush, strokeWidth, style);
}

void DeviceContext::FillRectangle(const RectF& rect, const Brush& brush) {
  FillPath(detail::PathData::Of(rect), brush, nullptr);
}

void DeviceContext::DrawRectangle(const RectF& rect, const Brush& brush, float strokeWidth,
                                  const StrokeStyle* style) {
  StrokePath(detail::PathData::Of(rect), brush, strokeWidth, style);
}

void DeviceContext::FillRoundedRectangle(const RoundedRect& rect, const Brush& brush) {
  FillPath(detail::PathData::Of(rect), brush, nullptr);
}

void DeviceContext::DrawRoundedRectangle(const RoundedRect& rect, const Brush& brush,
                                         float strokeWidth, const StrokeStyle* style) {
  StrokePath(detail::PathData::Of(rect), brush, strokeWidth, style);
}

void DeviceContext::FillEllipse(const Ellipse& ellipse, const Brush& brush) {
  FillPath(detail::PathData::Of(ellipse), brush, nullptr);
}

void DeviceContext::DrawEllipse(const Ellipse& ellipse, const Brush& brush, float strokeWidth,
                                const StrokeStyle* style) {
  StrokePath(detail::PathData::Of(ellipse), brush, strokeWidth, style);
}

void DeviceContext::DrawBitmap(const Bitmap& bitmap, const std::optional<RectF>& destination,
                               float opacity, InterpolationMode mode,
                               const std::optional<RectF>& source) {
  Run([&] {
    cairo_t* cr = Prepare();
    // Checked before the null test, so an unsuitable bitmap is reported even when the transform
    // leaves nothing to draw.
    detail::CheckDrawable(bitmap, target_.get());
    if (!cr) return;
    const SizeF size = bitmap.Size();
    const RectF whole{0, 0, size.width, size.height};
    RectF to = destination.value_or(whole);
    const RectF asked = source.value_or(whole);
    if (to.IsEmpty() || asked.IsEmpty()) return;
    // Parts of the source outside the bitmap draw nothing, and neither do their destinations.
    const RectF from = Intersect(asked, whole);
    if (from.IsEmpty()) return;
    // The scale comes from the rectangle asked for, before cutting. Asking for x from -10 to 30 of
    // a bitmap 20 wide, into 0..80, gives sx = 2; the part kept, 0..20, then lands on 20..60 and
    // is not stretched over the whole destination.
    const double sx = to.Width() / asked.Width(), sy = to.Height() / asked.Height();
    to = {static_cast<float>(to.left + (from.left - asked.left) * sx),
          static_cast<float>(to.top + (from.top - asked.top) * sy),
          static_cast<float>(to.left + (from.right - asked.left) * sx),
          static_cast<float>(to.top + (from.bottom - asked.top) * sy)};
    // NaN is turned into 0 separately, because std::clamp would let it through.
    const Paint paint{StretchedPattern(bitmap, mode, to, from),
                      std::isnan(opacity) ? 0.0 : std::clamp(double{opacity}, 0.0, 1.0)};
    DrawsWithin(to, 0);
    cairo_rectangle(cr, to.left, to.top, to.Width(), to.Height());
    FillCurrentPath(paint, nullptr);
  });
}

RectF DeviceContext::ImageLocalBounds(const Image& image) const { return image.Bounds(dpiX_, dpiY_); }

void DeviceContext::DrawImage(const Image& image, PointF offset, const std::optional<RectF>& source,
                              InterpolationMode interpolation, CompositeMode mode) {
  Run([&] {
    cairo_t* cr = Prepare();
    if (!cr) return;
    RectF area = image.Bounds(dpiX_, dpiY_);
    if (source) area = Intersect(area, *source);
    // Shifts the visible box into the image's own coordinates, where its bounds are given. With an
    // offset of 100 and a target showing 0..200, the visible part of the image is -100..100, and
    // only what lies in there is asked for.
    const RectF visible = Offset(VisibleUserBox(cr, *target_), {-offset.x, -offset.y});
    const ImagePixels pixels = image.Realize(Intersect(area, visible), dpiX_, dpiY_);
    PatternPtr pattern;
    if (pixels.bitmap) {
      detail::CheckDrawable(*pixels.bitmap, target_.get());
      pattern = detail::BitmapPattern(*pixels.bitmap, interpolation, CAIRO_EXTEND_NONE);
      // Takes a user-space point back by the offset and by the origin of the realized pixels, then
      // from DIPs to the bitmap's pixels.
      const Matrix3x2 toPixels =
          Matrix3x2::Translation(-offset.x - pixels.origin.x, -offset.y - pixels.origin.y) *
          Matrix3x2::Scale(pixels.bitmap->DpiX() / 96, pixels.bitmap->DpiY() / 96);
      const cairo_matrix_t m = detail::ToCairo(toPixels);
      cairo_pattern_set_matrix(pattern.get(), &m);
    } else {
      // An image without pixels counts as transparent and is not skipped, because the unbounded
      // modes still change the target then.
      pattern.reset(cairo_pattern_create_rgba(0, 0, 0, 0));
    }
    cairo_save(cr);
    cairo_set_operator(cr, ToCairo(mode));
    const RectF placed = Offset(area, offset);
    if (!IsUnbounded(mode)) {
      // An empty area changes nothing in a bounded mode, but the save above must still be undone
      // before returning.
      if (placed.IsEmpty()) {
        cairo_restore(cr);
        return;
      }
      DrawsWithin(placed, 0);
      cairo_rectangle(cr, placed.left, placed.top, placed.Width(), placed.Height());
      // The clip is what bounds the mode: a bounded copy replaces pixels inside the placed
      // rectangle and leaves the rest.
      cairo_clip(cr);
      cairo_set_source(cr, pattern.get());
      cairo_paint(cr);
    } else {
      // The image is transparent outside its asked part: cut the pattern down to that part.
      if (source) {
        // A clip would also hold back the operator outside the asked part. Copying that part into
        // a transparent group instead lets the final paint reach everywhere; an empty part leaves
        // the group fully transparent.
        cairo_push_group(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_set_source(cr, pattern.get());
        if (!placed.IsEmpty()) {
          cairo_rectangle(cr, placed.left, placed.top, placed.Width(), placed.Height());
          cairo_fill(cr);
        }
        pattern.reset(cairo_pop_group(cr));
      }
      cairo_set_source(cr, pattern.get());
      cairo_paint(cr);
    }
    cairo_restore(cr);
  });
}

void DeviceContext::FillOpacityMask(const Bitmap& mask, const Brush& brush,
                                    const std::optional<RectF>& destination,
                                    const std::optional<RectF>& source) {
  Run([&] {
    cairo_t* cr = Prepare();
    detail::CheckDrawable(mask, target_.get());
    if (!cr) return;
    const SizeF size = mask.Size();
    const RectF whole{0, 0, size.width, size.height};
    const RectF to = destination.value_or(whole);
    const RectF from = source.value_or(whole);
    if (to.IsEmpty() || from.IsEmpty()) return;
    const Paint paint = detail::PaintOf(brush, target_.get());
    if (!paint.pattern) return;
    const Paint alpha{StretchedPattern(mask, InterpolationMode::Linear, to, from), 1};
    cairo_rectangle(cr, to.left, to.top, to.Width(), to.Height());
    // Passing the mask as a second paint always takes the clip route, and PaintClipped multiplies
    // brush and mask within the destination rectangle.
    FillCurrentPath(paint, &alpha);
  });
}

bool DeviceContext::FillCoverage(const CoverageRuns& coverage, const SolidColorBrush& brush) {
  const CoverageFill fill{&coverage, &brush};
  return FillCoverage(std::span<const CoverageFill>(&fill, 1));
}

// Copy and opaque source-over take cairo's span fill; translucent source-over takes pixman's.
bool DeviceContext::FillCoverage(std::span<const CoverageFill> fills) {
  // Returns false when this direct route cannot be taken, with nothing drawn, so the caller can
  // draw another way; misuse throws instead. It works outside Run, so it must mark the target
  // itself.
  if (!drawing_) WrongState("Drawing outside BeginDraw and EndDraw");
  if (!target_) throw GraphicsException(ErrorCode::NoTarget, "The device context has no target");
  // An open layer means a clip or group that writing straight to the surface would bypass.
  if (!layers_.empty() || !cr_) return false;
  cairo_surface_t* surface = cairo_get_group_target(cr_);
  double offsetX = 0, offsetY = 0, scaleX = 1, scaleY = 1;
  cairo_surface_get_device_offset(surface, &offsetX, &offsetY);
  cairo_surface_get_device_scale(surface, &scaleX, &scaleY);
  // The runs are laid as plain target pixels, which needs an ARGB32 image surface without device
  // offset or scale.
  if (cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
      cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32 || offsetX != 0 || offsetY != 0 ||
      scaleX != 1 || scaleY != 1)
    return false;
  const Matrix3x2 toDevice = transform_ * Matrix3x2::Scale(dpiX_ / 96, dpiY_ / 96);
  const SizeU size = target_->PixelSize();
  const bool aliased = antialias_ == Graphics::AntialiasMode::Aliased;
  const RectI whole{0, 0, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)};
  std::optional<RectI> drawn;
  for (const CoverageFill& fill : fills) {
    if (!fill.coverage || !fill.brush) throw GraphicsException(ErrorCode::InvalidArgument, "A coverage or brush is missing");
    const CoverageRuns& c = *fill.coverage;
    const detail::CoveragePlacement& at = c.placement_;
    // Runs hold finished coverage for one target size, antialiasing mode and transform, so
    // anything but an exact match is refused. All fills are checked before the first is laid, so a
    // refusal never leaves half of them drawn.
    if (at.target != size || at.aliased != aliased || !(at.toDevice == toDevice)) return false;
    if (c.count_ == 0) continue;
    // Runs reaching past the surface are refused here, before anything is written.
    if (!detail::Contains(whole, c.pixels_)) return false;
    drawn = drawn ? detail::Union(*drawn, c.pixels_) : c.pixels_;
  }
  // Fills that are all empty count as done, not as refused.
  if (!drawn) return true;
  detail::CoverageBlitter::LayRuns(surface, fills, blend_, *drawn);
  detail::MarkDrawn(*target_, *drawn);
  return true;
}

void DeviceContext::FillCoverage(const CoverageMask& mask, const Brush& brush) {
  Run([&] {
    cairo_t* cr = Prepare();
    // Only the target's size has to match. The mask is laid pixel for pixel, so the current
    // transform affects the brush alone.
    if (mask.placement_.target != target_->PixelSize())
      throw GraphicsException(ErrorCode::InvalidArgument, "The coverage was made for another target");
    if (!cr || !mask.alpha_) return;
    const Paint paint = detail::PaintOf(brush, target_.get());
    if (!paint.pattern) return;
    const RectI& at = mask.pixels_;
    drawn_ = at;
    // Tried only for opaque source-over. When LerpMask returns false, the cairo route below does
    // the work.
    if (blend_ == Graphics::PrimitiveBlend::SourceOver && paint.alpha >= 1 &&
        detail::CoverageBlitter::LerpMask(cr, mask, paint))
      return;
    // The brush keeps the transform in force; the mask is laid pixel for pixel.
    cairo_set_source(cr, paint.pattern.get());
    cairo_identity_matrix(cr);
    cairo_surface_t* surface = detail::CairoSurface(*mask.alpha_);
    if (paint.alpha >= 1) {
      cairo_mask_surface(cr, surface, at.left, at.top);
      return;
    }
    cairo_save(cr);
    cairo_rectangle(cr, at.left, at.top, static_cast<double>(at.Width()), static_cast<double>(at.Height()));
    cairo_clip(cr);
    // The group inherits the source set above, together with the matrix it was set under, so the
    // brush need not be set again. The clip keeps the group to the mask's box.
    cairo_push_group(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_paint_with_alpha(cr, paint.alpha);
    cairo_pop_group_to_source(cr);
    cairo_mask_surface(cr, surface, at.left, at.top);
    cairo_restore(cr);
  });
}

// Whether the layer's drawing goes to a group of its own, to be composed when popped.
bool DeviceContext::Gathers(const Layer& layer) { return layer.opacity < 1 || layer.masks.size() > 1; }

// The masks are already in device space, so callers set the identity matrix first. The path is
// appended, so they also start a new one for each separate shape.
void DeviceContext::AppendMask(const detail::PathData& mask) {
  detail::AppendPath(cr_, mask, true);
  cairo_set_fill_rule(cr_, mask.fillMode == FillMode::Winding ? CAIRO_FILL_RULE_WINDING
                                                              : CAIRO_FILL_RULE_EVEN_ODD);
}

// Clips that one path describes go to cairo's clip; a union of several becomes a mask when the
// layer is popped, because cairo's clips only intersect.
void DeviceContext::Apply(const Layer& layer) {
  // Paired with the cairo_restore at the end of PopLayer, so each layer adds exactly one save
  // here.
  cairo_save(cr_);
  if (layer.box) {
    cairo_identity_matrix(cr_);
    cairo_new_path(cr_);
    cairo_rectangle(cr_, layer.box->left, layer.box->top, layer.box->Width(), layer.box->Height());
    cairo_clip(cr_);
    // A box layer returns without a group. Its opacity must therefore stay at its full default, or
    // PopLayer would pop a group that was never pushed.
    return;
  }
  if (layer.clipped && layer.masks.size() < 2) {
    cairo_identity_matrix(cr_);
    cairo_new_path(cr_);
    // With no masks the path stays empty, and clipping to an empty path hides everything: the
    // union of no shapes covers nothing.
    if (!layer.masks.empty()) AppendMask(layer.masks.front());
    cairo_set_antialias(cr_, antialias_ == Graphics::AntialiasMode::Aliased
                                 ? CAIRO_ANTIALIAS_NONE
                                 : CAIRO_ANTIALIAS_DEFAULT);
    cairo_clip(cr_);
  }
  // Comes after the clip, so the group is bounded by it and PopLayer can paint the group back
  // through the same clip.
  if (Gathers(layer)) cairo_push_group(cr_);
}

void DeviceContext::Push(bool clipped, std::span<const Geometry* const> masks, float opacity) {
  Run([&] {
    Layer layer;
    layer.clipped = clipped;
    if (!drawing_) WrongState("PushLayer outside BeginDraw and EndDraw");
    if (!target_) throw GraphicsException(ErrorCode::NoTarget, "The device context has no target");
    layer.opacity = std::isnan(opacity) ? 0.0 : std::clamp(double{opacity}, 0.0, 1.0);
    const Matrix3x2 toDevice = transform_ * Matrix3x2::Scale(dpiX_ / 96, dpiY_ / 96);
    for (const Geometry* mask : masks) {
      if (!mask) throw GraphicsException(ErrorCode::InvalidArgument, "A layer mask is missing");
      mask->Path().CheckFinite();
      // Masks are stored in device space, so a later change of transform or DPI does not move an
      // open layer. The second finiteness check is needed because finite points can overflow when
      // transformed.
      layer.masks.push_back(mask->Path().Transformed(toDevice));
      layer.masks.back().CheckFinite();
    }
    // Applied before it joins the stack: if an exception is thrown on the way, Reset rebuilds only
    // the layers that were there before.
    Apply(layer);
    layers_.push_back(std::move(layer));
  });
}

void DeviceContext::PushLayer(const Geometry* mask, float opacity) {
  // A null mask means no clip at all, only opacity. The overload taking a span always clips, even
  // with an empty span.
  Push(mask != nullptr, std::span<const Geometry* const>(&mask, mask ? 1 : 0), opacity);
}

void DeviceContext::PushLayer(std::span<const Geometry* const> masks, float opacity) {
  Push(true, masks, opacity);
}

void DeviceContext::PushAxisAlignedClip(const RectF& rect) {
  Run([&] {
    if (!drawing_) WrongState("PushAxisAlignedClip outside BeginDraw and EndDraw");
    if (!target_) throw GraphicsException(ErrorCode::NoTarget, "The device context has no target");
    const Matrix3x2 toDevice = transform_ * Matrix3x2::Scale(dpiX_ / 96, dpiY_ / 96);
    // Under a rotation the clip is the upright box around the turned rectangle, not the rectangle
    // itself.
    const RectF box = toDevice.TransformBounds(rect);
    const float left = box.left, top = box.top, right = box.right, bottom = box.bottom;
    if (!std::isfinite(left) || !std::isfinite(top) || !std::isfinite(right) || !std::isfinite(bottom))
      throw GraphicsException(ErrorCode::InvalidArgument, "The clip is not finite");
    Layer layer;
    layer.clipped = true;
    // Rounds outward to whole pixels: 1.3..7.2 becomes 1..8. The max keeps the size from going
    // negative: left 5.5 with right 2 gives 5..5, an empty clip.
    layer.box = RectF{std::floor(left), std::floor(top), std::max(std::floor(left), std::ceil(right)),
                      std::max(std::floor(top), std::ceil(bottom))};
    Apply(layer);
    layers_.push_back(std::move(layer));
  });
}

void DeviceContext::PopLayer() {
  Run([&] {
    if (layers_.empty()) WrongState("PopLayer without PushLayer");
    const Layer layer = std::move(layers_.back());
    // Taken off before composing, so that after a failure Reset does not bring the layer back.
    layers_.pop_back();
    if (Gathers(layer)) {
      const PatternPtr content(cairo_pop_group(cr_));
      cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
      cairo_set_source(cr_, content.get());
      // A single mask already acts as the clip that Apply set, so only the opacity is left to
      // apply.
      if (layer.masks.size() < 2) {
        cairo_paint_with_alpha(cr_, layer.opacity);
      } else {
        cairo_push_group_with_content(cr_, CAIRO_CONTENT_ALPHA);
        cairo_identity_matrix(cr_);
        cairo_set_antialias(cr_, antialias_ == Graphics::AntialiasMode::Aliased
                                     ? CAIRO_ANTIALIAS_NONE
                                     : CAIRO_ANTIALIAS_DEFAULT);
        cairo_set_source_rgba(cr_, 0, 0, 0, 1);
        // Opaque fills laid over each other form the union; overlaps stay at full coverage.
        for (const detail::PathData& mask : layer.masks) {
          cairo_new_path(cr_);
          AppendMask(mask);
          cairo_fill(cr_);
        }
        // The union's coverage times the layer's opacity.
        cairo_set_operator(cr_, CAIRO_OPERATOR_IN);
        cairo_set_source_rgba(cr_, 0, 0, 0, layer.opacity);
        cairo_paint(cr_);
        // The pop undoes the identity matrix and the operators set for the mask, returning to the
        // state in which `content` was popped and to which its pattern matrix belongs.
        const PatternPtr coverage(cairo_pop_group(cr_));
        cairo_set_source(cr_, content.get());
        cairo_mask(cr_, coverage.get());
      }
    }
    // Undoes the save from Apply, and with it the layer's clip and matrix.
    cairo_restore(cr_);
  });
}

}  // namespace Platform::Graphics
