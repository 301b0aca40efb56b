/*
 * Draws one UI element at a time into a device context, in the element's own coordinates with its
 * top-left corner at zero. Paint sorts the element by type and hands it to a routine for frames,
 * shapes, pictures or text, most of which fill through a shared brush painter. Shapes and text in
 * solid colours can instead go through coverage masks kept from frame to frame, counted against
 * one byte budget and aged by EndFrame, which has to run once per frame. The static queries and
 * ClipInvariant answer questions about an element without drawing it, and DamageTracker uses two
 * of them to size damaged areas.
 */
#include "platform/ui/rendering/ElementPainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/graphics/CoverageMask.h"
#include "platform/graphics/PathGeometry.h"
#include "platform/graphics/RectangleGeometry.h"
#include "platform/text/FilledTextRenderer.h"
#include "platform/text/FontCollection.h"
#include "platform/text/TextFormat.h"
#include "platform/text/TextLayout.h"
#include "platform/text/ValidText.h"
#include "platform/ui/media/BackdropBlurBrush.h"
#include "platform/ui/layout/Border.h"
#include "platform/ui/core/Control.h"
#include "platform/ui/media/Image.h"
#include "platform/ui/media/ImageSource.h"
#include "platform/ui/layout/Panel.h"
#include "platform/ui/shapes/Shape.h"
#include "platform/ui/media/SolidColorBrush.h"
#include "platform/ui/media/SwapChainPanel.h"
#include "platform/ui/text/TextBlock.h"
#include "platform/ui/text/TextBox.h"

namespace Platform::UI {

namespace {

using Graphics::PointF;
using Graphics::RectF;

// Serves text blocks without a foreground as well as a text box's text and caret.
constexpr UI::Color kText = UI::Color::FromArgb(0xFF000000);
constexpr UI::Color kPlaceholder = UI::Color::FromArgb(0x99000000);
constexpr UI::Color kSelection = UI::Color::FromArgb(0xFF0078D7);
// A text box's text, as a text block shows it by default.
constexpr const char* kBoxFont = "Sans";
// Overhang also derives a text box's margin from this, so the two stay in step when it changes.
constexpr float kBoxFontSize = 14;
// Coverage masks kept at most, in bytes; one frame may need more, and then draws through masks
// it does not keep.
constexpr std::size_t kCoverageBudget = std::size_t{48} << 20;
// Masks of an element not drawn for this many frames are let go.
constexpr std::uint64_t kCoverageFrames = 120;

float F(double value) { return static_cast<float>(value); }

RectF RectOf(double left, double top, double right, double bottom) { return {F(left), F(top), F(right), F(bottom)}; }

// A figure around `box` with elliptical corners (radii across, down), in the order top-left,
// top-right, bottom-right, bottom-left. Corners that would meet are shrunk alike.
void AddRoundedFigure(Graphics::GeometrySink& sink, const RectF& box, std::array<PointF, 4> radii) {
  // Two corners sharing a side may not take more than its length. With a width of 100 and top
  // radii of 80 and 40, the sum 120 gives a shrink of 100/120, so they become about 66.7 and 33.3
  // and just meet. The smallest factor over the four sides applies to every corner, which keeps
  // their proportions.
  const float w = box.Width(), h = box.Height();
  float shrink = 1;
  auto fit = [&](float a, float b, float side) {
    // The second test avoids dividing by zero when both radii are zero and the side is negative.
    if (a + b > side && a + b > 0) shrink = std::min(shrink, side / (a + b));
  };
  fit(radii[0].x, radii[1].x, w);
  fit(radii[3].x, radii[2].x, w);
  fit(radii[0].y, radii[3].y, h);
  fit(radii[1].y, radii[2].y, h);
  // A negative side gives a negative factor, so the radii are held at zero or above.
  for (auto& r : radii) r = {std::max(0.0f, r.x * shrink), std::max(0.0f, r.y * shrink)};
  constexpr float k = 0.5522847498f;  // control-point distance of a quarter circle
  const float l = box.left, t = box.top, r = box.right, b = box.bottom;
  // Runs clockwise on screen from the end of the top-left corner. Each curve's control points lie
  // 1 - k of the radius from the box's corner, so a radius of 10 puts them about 4.48 away from
  // it.
  sink.BeginFigure({l + radii[0].x, t}, Graphics::FigureBegin::Filled);
  sink.AddLine({r - radii[1].x, t});
  if (radii[1].x > 0 && radii[1].y > 0)
    sink.AddBezier({{r - radii[1].x * (1 - k), t}, {r, t + radii[1].y * (1 - k)}, {r, t + radii[1].y}});
  sink.AddLine({r, b - radii[2].y});
  if (radii[2].x > 0 && radii[2].y > 0)
    sink.AddBezier({{r, b - radii[2].y * (1 - k)}, {r - radii[2].x * (1 - k), b}, {r - radii[2].x, b}});
  sink.AddLine({l + radii[3].x, b});
  if (radii[3].x > 0 && radii[3].y > 0)
    sink.AddBezier({{l + radii[3].x * (1 - k), b}, {l, b - radii[3].y * (1 - k)}, {l, b - radii[3].y}});
  sink.AddLine({l, t + radii[0].y});
  if (radii[0].x > 0 && radii[0].y > 0)
    sink.AddBezier({{l, t + radii[0].y * (1 - k)}, {l + radii[0].x * (1 - k), t}, {l + radii[0].x, t}});
  sink.EndFigure(Graphics::FigureEnd::Closed);
}

// Equal radii across and down; AddRoundedFigure shrinks them later if they do not fit.
std::array<PointF, 4> OuterRadii(const CornerRadius& r) {
  return {PointF{F(r.TopLeft), F(r.TopLeft)}, PointF{F(r.TopRight), F(r.TopRight)},
          PointF{F(r.BottomRight), F(r.BottomRight)}, PointF{F(r.BottomLeft), F(r.BottomLeft)}};
}

// The inner edge's corners follow the outer ones, less the sides' widths.
std::array<PointF, 4> InnerRadii(const CornerRadius& r, const Thickness& t) {
  // A radius of 8 beside a left side of 3 and a top of 2 gives an inner corner of 5 across and 6
  // down. A side wider than the radius leaves zero rather than a negative radius.
  auto corner = [](double radius, double across, double down) {
    return PointF{F(std::max(0.0, radius - across)), F(std::max(0.0, radius - down))};
  };
  return {corner(r.TopLeft, t.Left, t.Top), corner(r.TopRight, t.Right, t.Top),
          corner(r.BottomRight, t.Right, t.Bottom), corner(r.BottomLeft, t.Left, t.Bottom)};
}

// One figure gives a filled box, two nested ones give the ring between them.
std::shared_ptr<Graphics::PathGeometry> Rounded(std::initializer_list<std::pair<RectF, std::array<PointF, 4>>> figures) {
  auto geometry = Graphics::PathGeometry::Create();
  auto sink = geometry->Open();
  // Both figures run in the same direction, so a winding fill would also fill the hole; the
  // alternate rule leaves it open.
  sink->SetFillMode(Graphics::FillMode::Alternate);
  // An empty inner box adds no figure, so a frame whose sides meet becomes the whole outer shape.
  for (const auto& [box, radii] : figures)
    if (!box.IsEmpty()) AddRoundedFigure(*sink, box, radii);
  sink->Close();
  return geometry;
}

// What an element draws depends on its type alone; the casts to find it run once a type.
enum class Kind : std::uint8_t { Other, Border, Panel, SwapChainPanel, Control, TextBox, Shape, Image, TextBlock };

// The order matters: SwapChainPanel is tried before Panel and TextBox before Control, because the
// broader cast would succeed for them too and hide what they draw in addition.
Kind FindKind(const UIElement& element) {
  if (dynamic_cast<const Border*>(&element)) return Kind::Border;
  if (dynamic_cast<const SwapChainPanel*>(&element)) return Kind::SwapChainPanel;
  if (dynamic_cast<const Panel*>(&element)) return Kind::Panel;
  if (dynamic_cast<const TextBox*>(&element)) return Kind::TextBox;
  if (dynamic_cast<const Control*>(&element)) return Kind::Control;
  if (dynamic_cast<const Shape*>(&element)) return Kind::Shape;
  if (dynamic_cast<const Image*>(&element)) return Kind::Image;
  if (dynamic_cast<const TextBlock*>(&element)) return Kind::TextBlock;
  return Kind::Other;
}

Kind KindOf(const UIElement& element) {
  // Few types are drawn; each thread draws its own elements.
  thread_local std::vector<std::pair<const std::type_info*, Kind>> known;
  // The address of the type information serves as the key. Should one type have two such objects,
  // it merely gets two entries with the same answer.
  const std::type_info* type = &typeid(element);
  for (const auto& [seen, kind] : known)
    if (seen == type) return kind;
  const Kind kind = FindKind(element);
  known.emplace_back(type, kind);
  return kind;
}

bool IsPanel(Kind kind) { return kind == Kind::Panel || kind == Kind::SwapChainPanel; }
bool IsControl(Kind kind) { return kind == Kind::Control || kind == Kind::TextBox; }

bool IsZero(const CornerRadius& r) { return r == CornerRadius(); }

// None paints nothing, which any drawing may stand for.
bool IsSolid(const std::shared_ptr<Brush>& brush) { return !brush || dynamic_cast<const SolidColorBrush*>(brush.get()); }

// The brush behind an element's content, which for a shape is its fill. The pointer is borrowed
// from the element, and is null both for no brush and for kinds that have none.
const Brush* BackgroundOf(const UIElement& element) {
  const Kind kind = KindOf(element);
  if (kind == Kind::Border) return static_cast<const Border&>(element).Background().get();
  if (IsPanel(kind)) return static_cast<const Panel&>(element).Background().get();
  if (IsControl(kind)) return static_cast<const Control&>(element).Background().get();
  if (kind == Kind::Shape) return static_cast<const Shape&>(element).Fill().get();
  return nullptr;
}

}  // namespace

// Fills a layout's glyphs and bars through masks made one by one, kept while the budget allows.
class ElementPainter::CoverageTextRenderer final : public Platform::Text::TextRenderer {
 public:
  // All three are held by reference and must outlive the drawing of the layout.
  CoverageTextRenderer(ElementPainter& painter, Coverage& kept, const Graphics::Brush& paint)
      : painter_(painter), kept_(kept), paint_(paint) {}
  void DrawGlyphRun(Graphics::PointF baselineOrigin, const Platform::Text::GlyphRun& run) override {
    Fill(*run.Outline(baselineOrigin));
  }
  // Bars take slots in the same sequence as the glyph runs, so replaying the masks by slot repeats
  // the layout's drawing order.
  void DrawUnderline(const RectF& bar) override { Fill(*Graphics::RectangleGeometry::Create(bar)); }
  void DrawStrikethrough(const RectF& bar) override { Fill(*Graphics::RectangleGeometry::Create(bar)); }
  // True if every mask so far was kept; only then can a later frame replay the set without the
  // layout.
  bool Whole() const { return whole_; }

 private:
  void Fill(const Graphics::Geometry& outline) {
    auto mask = Graphics::CoverageMask::Fill(painter_.context_, outline);
    // Drawn before it is offered for keeping, so a mask refused by the budget still shows in this
    // frame.
    painter_.context_.FillCoverage(*mask, paint_);
    // Keep stands on the left so that it runs even after an earlier mask was refused; the other
    // way round, the first refusal would stop all later keeping and leave old slots in place.
    whole_ = painter_.Keep(kept_, slot_++, std::move(mask)) && whole_;
  }
  ElementPainter& painter_;
  Coverage& kept_;
  const Graphics::Brush& paint_;
  std::size_t slot_ = 0;
  bool whole_ = true;
};

ElementPainter::ElementPainter(Graphics::DeviceContext& context, bool keepsCoverage)
    : context_(context), brushes_(context, pictures_), keepsCoverage_(keepsCoverage) {}

ElementPainter::~ElementPainter() = default;

// Whether an element paints over its own pixels, so that an opacity applied brush by brush would
// let the lower paint show through the upper. A stroke covers the inner half of its width on top
// of the fill, and a text box lays text over its background.
bool ElementPainter::OverlapsItself(const UIElement& element) {
  const Kind kind = KindOf(element);
  if (kind == Kind::Shape) {
    const auto& shape = static_cast<const Shape&>(element);
    return shape.Fill() && shape.Stroke();
  }
  return kind == Kind::TextBox;
}

// DamageTracker adds this on each side of the element's bounds after transforming them to the
// window. Text of size 20 gets 11, a text box 8. Too small a value would leave stale pixels behind
// when the element moves or changes.
double ElementPainter::Overhang(const UIElement& element) {
  // A pixel for antialiasing; strokes straddle their outline; glyphs may lean out of their box.
  switch (KindOf(element)) {
    case Kind::Shape: return 1 + static_cast<const Shape&>(element).StrokeThickness();
    case Kind::TextBlock: return 1 + static_cast<const TextBlock&>(element).FontSize() / 2;
    case Kind::TextBox: return 1 + kBoxFontSize / 2;
    default: return 1;
  }
}

// Minus one means that the element does not blur what lies below it; zero is a valid reach, so
// callers compare with zero instead of testing for truth.
double ElementPainter::BackdropReach(const UIElement& element) {
  const Brush* brush = BackgroundOf(element);
  return brush && dynamic_cast<const BackdropBlurBrush*>(brush) ? BrushPainter::Reach(*brush) : -1;
}

// PaintShape, PaintText and ClipInvariant all rely on this one test, so a change here alters both
// how elements are drawn and what is promised about them.
bool ElementPainter::DrawsThroughMasks(const UIElement& element) {
  const Kind kind = KindOf(element);
  if (kind == Kind::TextBlock) return IsSolid(static_cast<const TextBlock&>(element).Foreground());
  if (kind == Kind::Shape) {
    const auto& shape = static_cast<const Shape&>(element);
    // A stroke without thickness is not drawn, so its brush does not count.
    return IsSolid(shape.Fill()) && (shape.StrokeThickness() <= 0 || IsSolid(shape.Stroke()));
  }
  return false;
}

// Whether the element's pixels come out the same whatever clip it is drawn under. False is the
// cautious answer, given for whatever is not shown to qualify.
bool ElementPainter::ClipInvariant(const UIElement& element, const Graphics::Matrix3x2& transform,
                                   const Graphics::DeviceContext& dc) const {
  if (keepsCoverage_ && DrawsThroughMasks(element)) return true;
  // Under rotation or skew, corners on whole pixels do not put the edges between them on pixel
  // boundaries.
  if (transform.m12 != 0 || transform.m21 != 0) return false;
  // Pixels per unit along each axis. At 144 DPI and no scaling this is 1.5, so an edge at 100
  // falls on pixel 150 and passes, while one at 101 falls on 151.5 and fails.
  const double sx = transform.m11 * dc.DpiX() / 96, sy = transform.m22 * dc.DpiY() / 96;
  const auto whole = [](double value) { return value == std::floor(value); };
  const auto onPixels = [&](double x, double y) { return whole(x * sx + transform.m31 * dc.DpiX() / 96) && whole(y * sy + transform.m32 * dc.DpiY() / 96); };
  const Size size = element.RenderSize();
  // With the axes kept straight, two opposite corners settle all four edges.
  if (!onPixels(0, 0) || !onPixels(size.Width, size.Height)) return false;
  const Kind kind = KindOf(element);
  if (kind == Kind::Border) {
    const auto& border = static_cast<const Border&>(element);
    const Thickness t = border.BorderThickness();
    // The inner edge of the frame has to fall on whole pixels too, since background and border
    // meet there.
    return IsZero(border.CornerRadius()) && IsSolid(border.Background()) && IsSolid(border.BorderBrush()) &&
           onPixels(t.Left, t.Top) && onPixels(size.Width - t.Right, size.Height - t.Bottom);
  }
  if (kind == Kind::SwapChainPanel) {
    const auto& panel = static_cast<const SwapChainPanel&>(element);
    // A frame laid pixel for pixel onto the target is copied as it is, whatever the clip.
    const auto frame = panel.Frame();
    return IsSolid(panel.Background()) &&
           (!frame || (frame->PixelSize().width == size.Width * sx && frame->PixelSize().height == size.Height * sy));
  }
  // Nothing but a background is drawn here, so whole-pixel edges and a solid brush are enough.
  if (kind == Kind::Panel) return IsSolid(static_cast<const Panel&>(element).Background());
  return false;
}

// The context's transform must already map the element's coordinates to the target. Children are
// not visited.
void ElementPainter::Paint(UIElement& element, double opacity, const BackdropSource* backdrop) {
  // Set anew for each element, so a source from an earlier call is not used again; with null,
  // blurring brushes draw nothing.
  brushes_.Backdrop(backdrop);
  const Size size = element.RenderSize();
  const Kind kind = KindOf(element);
  if (kind == Kind::Border) {
    auto& border = static_cast<Border&>(element);
    PaintFrame(border.Background().get(), border.BorderBrush().get(), size, border.BorderThickness(),
               border.CornerRadius(), opacity);
  } else if (IsPanel(kind)) {
    auto& panel = static_cast<Panel&>(element);
    if (const auto& background = panel.Background())
      brushes_.FillRectangle(*background, RectOf(0, 0, size.Width, size.Height), opacity);
    // After the background, so that the frame lies on top of it.
    if (kind == Kind::SwapChainPanel) PaintFrame(static_cast<SwapChainPanel&>(element), opacity);
  } else if (IsControl(kind)) {
    auto& control = static_cast<Control&>(element);
    PaintFrame(control.Background().get(), control.BorderBrush().get(), size, control.BorderThickness(),
               CornerRadius(), opacity);
    // The text goes over the frame and background just painted.
    if (kind == Kind::TextBox) PaintTextBox(static_cast<TextBox&>(element), opacity);
  } else if (kind == Kind::Shape) {
    PaintShape(static_cast<Shape&>(element), opacity);
  } else if (kind == Kind::Image) {
    PaintImage(static_cast<Image&>(element), opacity);
  } else if (kind == Kind::TextBlock) {
    PaintText(static_cast<TextBlock&>(element), opacity);
  }
}

void ElementPainter::PaintFrame(const Brush* background, const Brush* border, Size size, Thickness thickness,
                                const CornerRadius& radius, double opacity) {
  if (!background && !border) return;
  const RectF outer = RectOf(0, 0, size.Width, size.Height);
  // The right and bottom edges are held at or beyond the left and top. A width of 10 with sides of
  // 6 and 6 gives an inner box from 6 to 6, which is empty, instead of one turned inside out.
  const RectF inner = RectOf(thickness.Left, thickness.Top, std::max(thickness.Left, size.Width - thickness.Right),
                             std::max(thickness.Top, size.Height - thickness.Bottom));
  const bool framed = border && (thickness.Left > 0 || thickness.Top > 0 || thickness.Right > 0 || thickness.Bottom > 0);
  if (IsZero(radius)) {
    // The background fills only the inside, so it does not show through a translucent border, and
    // its gradients span the inner box.
    if (background && !inner.IsEmpty()) brushes_.FillRectangle(*background, inner, opacity);
    if (!framed) return;
    // Four bands that do not overlap, so that a translucent frame is even.
    const RectF bands[4] = {RectOf(0, 0, size.Width, thickness.Top),
                            RectOf(0, size.Height - thickness.Bottom, size.Width, size.Height),
                            RectOf(0, thickness.Top, thickness.Left, size.Height - thickness.Bottom),
                            RectOf(size.Width - thickness.Right, thickness.Top, size.Width, size.Height - thickness.Bottom)};
    // Passing the outer box makes a gradient run across the four bands as one picture instead of
    // starting afresh in each.
    for (const RectF& band : bands)
      if (!band.IsEmpty()) brushes_.FillRectangle(*border, band, opacity, &outer);
    return;
  }
  // The background and the ring's hole are built from the same box and radii, so their edges
  // coincide.
  const auto innerRadii = InnerRadii(radius, thickness);
  if (background && !inner.IsEmpty()) brushes_.FillGeometry(*background, *Rounded({{inner, innerRadii}}), inner, opacity);
  if (framed) brushes_.FillGeometry(*border, *Rounded({{outer, OuterRadii(radius)}, {inner, innerRadii}}), outer, opacity);
}

void ElementPainter::PaintShape(Shape& shape, double opacity) {
  const auto geometry = shape.RenderedGeometry();
  if (!geometry) return;
  // Brushes span the geometry's own bounds, not the element's layout size.
  const RectF box = geometry->Bounds();
  const auto fill = shape.Fill();
  const auto stroke = shape.StrokeThickness() > 0 ? shape.Stroke() : nullptr;
  if (!keepsCoverage_ || !DrawsThroughMasks(shape)) {
    if (fill) brushes_.FillGeometry(*fill, *geometry, box, opacity);
    if (stroke) brushes_.Stroke(*stroke, *geometry, box, F(shape.StrokeThickness()), opacity);
    return;
  }
  // Slot 0 holds the fill and slot 1 the stroke, even when one is absent, so adding or removing a
  // brush does not disturb the other's mask.
  Coverage& kept = KeptFor(shape, nullptr);
  if (fill)
    if (const auto* paint = brushes_.ToGraphics(*fill, box, opacity))
      context_.FillCoverage(*MaskIn(kept, 0, *geometry, 0), *paint);
  // The paint is valid only until the next ToGraphics call, so the fill has to be drawn before the
  // stroke's paint is asked for.
  if (stroke)
    if (const auto* paint = brushes_.ToGraphics(*stroke, box, opacity))
      context_.FillCoverage(*MaskIn(kept, 1, *geometry, F(shape.StrokeThickness())), *paint);
}

ElementPainter::Coverage& ElementPainter::KeptFor(UIElement& element,
                                                  const std::shared_ptr<const Platform::Text::TextLayout>& layout) {
  // A first visit creates an empty entry here, whose missing owner then fails the test below and
  // gets it filled in.
  Coverage& kept = coverage_[&element];
  const auto self = element.shared_from_this();
  // The key is an address, which a new element may reuse after the old one died; comparing owners
  // catches that. A new layout likewise makes the old masks worthless. Shapes pass a null layout,
  // which matches an entry that has none.
  if (kept.owner.lock() != self || kept.layout.lock() != layout) {
    // The total must drop before the reset wipes the entry's own count, or the budget would shrink
    // for good.
    coverageBytes_ -= kept.bytes;
    kept = Coverage{};
    kept.owner = self;
    kept.layout = layout;
  }
  // Marks the entry as used in this frame, from which EndFrame measures its age.
  kept.frame = frame_;
  return kept;
}

// A stroke width of zero asks for the filled inside. The caller shares ownership of the result, so
// it can be drawn even when the budget did not let it be kept.
std::shared_ptr<Graphics::CoverageMask> ElementPainter::MaskIn(Coverage& kept, std::size_t slot,
                                                               const Graphics::Geometry& geometry, float strokeWidth) {
  if (slot < kept.masks.size() && kept.masks[slot] && kept.masks[slot]->MadeFor(context_, geometry, strokeWidth))
    return kept.masks[slot];
  auto mask = strokeWidth > 0 ? Graphics::CoverageMask::Stroke(context_, geometry, strokeWidth) : Graphics::CoverageMask::Fill(context_, geometry);
  Keep(kept, slot, mask);
  return mask;
}

// Puts a mask into its slot and reports whether it fitted. An entry's bytes equal the sum of its
// masks, and coverageBytes_ the sum of the entries; whoever removes a mask must lower both.
bool ElementPainter::Keep(Coverage& kept, std::size_t slot, std::shared_ptr<Graphics::CoverageMask> mask) {
  if (kept.masks.size() <= slot) kept.masks.resize(slot + 1);
  auto& place = kept.masks[slot];
  // The old mask is released first, so its bytes count as room for its replacement.
  if (place) {
    kept.bytes -= place->Bytes();
    coverageBytes_ -= place->Bytes();
    place.reset();
  }
  // The budget is 50,331,648 bytes: with 50,000,000 held, a mask of 400,000 is refused. Its slot
  // then stays null, so readers of the slots must allow for gaps.
  if (coverageBytes_ + mask->Bytes() > kCoverageBudget) return false;
  kept.bytes += mask->Bytes();
  coverageBytes_ += mask->Bytes();
  place = std::move(mask);
  return true;
}

void ElementPainter::EndFrame() {
  ++frame_;
  std::erase_if(coverage_, [&](const auto& entry) {
    const Coverage& kept = entry.second;
    // An element last drawn in frame 10 is still held when the counter reaches 130, a difference
    // of 120, and is let go at 131. Masks of a destroyed element go at once.
    const bool drop = kept.owner.expired() || frame_ - kept.frame > kCoverageFrames;
    if (drop) coverageBytes_ -= kept.bytes;
    return drop;
  });
}

void ElementPainter::PaintImage(Image& image, double opacity) {
  const auto source = image.Source();
  const auto picture = source ? pictures_.Of(*source) : nullptr;
  if (!picture) return;  // not decoded yet: its load damages the area when it arrives
  const Size size = image.RenderSize();
  const Size stretched = image.StretchedSize(size);
  // The picture is centred, so these turn negative when it is larger than the element. A picture
  // 200 wide in an element 100 wide starts at -50 and ends at 150, and the layer below cuts it to
  // 0 to 100.
  const double left = (size.Width - stretched.Width) / 2, top = (size.Height - stretched.Height) / 2;
  const RectF placed = RectOf(left, top, left + stretched.Width, top + stretched.Height);
  if (placed.IsEmpty()) return;
  const bool cut = left < 0 || top < 0;
  // Declared out here so that the geometry lives until the layer is popped.
  std::shared_ptr<Graphics::Geometry> bounds;
  if (cut) {
    bounds = Graphics::RectangleGeometry::Create(RectOf(0, 0, size.Width, size.Height));
    context_.PushLayer(bounds.get());
  }
  context_.DrawBitmap(*picture, placed, F(opacity), Graphics::InterpolationMode::Linear);
  if (cut) context_.PopLayer();
}

void ElementPainter::PaintText(TextBlock& text, double opacity) {
  const auto layout = text.Layout();
  if (!layout || layout->Text().empty()) return;
  const Size size = text.RenderSize();
  const RectF box = RectOf(0, 0, size.Width, size.Height);
  const auto foreground = text.Foreground();
  // Either paint is valid until the next request to the brush painter, so nothing may ask for
  // another before the text is drawn.
  const Graphics::Brush* paint = foreground ? brushes_.ToGraphics(*foreground, box, opacity) : brushes_.Solid(kText, opacity);
  // Null for a brush that paints nothing or that reads the target.
  if (!paint) return;
  if (keepsCoverage_ && DrawsThroughMasks(text)) return PaintTextThroughMasks(text, layout, *paint);
  Platform::Text::FilledTextRenderer renderer(context_, *paint);
  layout->Draw(renderer);
}

void ElementPainter::PaintTextThroughMasks(TextBlock& text, const std::shared_ptr<const Platform::Text::TextLayout>& layout,
                                           const Graphics::Brush& paint) {
  Coverage& kept = KeptFor(text, layout);
  // Replay needs the complete set. One mask is enough to test against the context, because the set
  // was made in a single pass; a complete but empty set means the layout drew nothing.
  if (kept.whole && (kept.masks.empty() || kept.masks.front()->MadeFor(context_))) {
    for (const auto& mask : kept.masks) context_.FillCoverage(*mask, paint);
    return;
  }
  // The masks are taken off both counts before they are cleared. Slots refused by the budget are
  // null and were not counted.
  for (auto& mask : kept.masks)
    if (mask) {
      kept.bytes -= mask->Bytes();
      coverageBytes_ -= mask->Bytes();
    }
  kept.masks.clear();
  kept.whole = false;
  CoverageTextRenderer renderer(*this, kept, paint);
  layout->Draw(renderer);
  // If any mask was refused this stays false, and the next draw makes the whole set again.
  kept.whole = renderer.Whole();
}

std::shared_ptr<Platform::Text::TextLayout> ElementPainter::LayoutOf(TextBox& box, const std::string& text, float width) {
  auto& kept = boxLayouts_[&box];
  // The owner is compared because another text box may since have been created at the same
  // address.
  if (kept.layout && kept.owner.lock() == box.shared_from_this() && kept.text == text && kept.width == width)
    return kept.layout;
  // Layouts of destroyed boxes are dropped only when a new one is made. The test for a layout
  // spares the blank entry the lookup above may have just added.
  std::erase_if(boxLayouts_, [](const auto& entry) { return entry.second.owner.expired() && entry.second.layout; });
  auto format = Platform::Text::TextFormat::Create(kBoxFont, Platform::Text::FontCollection::System(),
                                                   Platform::Text::FontWeight::Normal, Platform::Text::FontStyle::Normal,
                                                   Platform::Text::FontStretch::Normal, kBoxFontSize, std::string());
  format->WordWrapping(Platform::Text::WordWrapping::NoWrap);
  // Looked up again because the sweep may have erased the entry found above, if it belonged to a
  // dead box at this address.
  auto& entry = boxLayouts_[&box];
  entry = {box.shared_from_this(), text, width,
           Platform::Text::TextLayout::Create(Platform::Text::ValidText(text), format, width, 0)};
  return entry.layout;
}

void ElementPainter::PaintTextBox(TextBox& box, double opacity) {
  const Thickness inside = box.BorderThickness() + box.Padding();
  const Size size = box.RenderSize();
  const float width = F(std::max(0.0, size.Width - inside.Horizontal()));
  const std::string shown = box.DisplayText();
  // An empty box without a placeholder still gets a layout of empty text, which supplies the
  // caret's position.
  const bool placeholder = shown.empty() && !box.PlaceholderText().empty();
  const auto layout = LayoutOf(box, placeholder ? box.PlaceholderText() : shown, width);
  const Graphics::Matrix3x2 transform = context_.Transform();
  // The translation comes first in the product, so it shifts in the box's own units before the
  // existing transform applies. From here on, zero is the corner inside border and padding.
  context_.Transform(Graphics::Matrix3x2::Translation(F(inside.Left), F(inside.Top)) * transform);
  const RectF area{0, 0, width, F(std::max(0.0, size.Height - inside.Vertical()))};
  const bool focused = box.FocusState() != FocusState::Unfocused;
  // Drawn before the text, so that the glyphs stay readable on top of the highlight.
  if (focused && !placeholder && box.SelectionLength() > 0) {
    // Selection positions count characters, while the layout is asked in bytes of UTF-8. In a text
    // of é followed by a, character 1 begins at byte 2.
    const auto start = static_cast<std::uint32_t>(Utf8Characters::ByteOffset(shown, box.SelectionStart()));
    const auto end = static_cast<std::uint32_t>(Utf8Characters::ByteOffset(shown, box.SelectionStart() + box.SelectionLength()));
    for (const auto& line : layout->HitTestTextRange(start, end - start))
      context_.FillRectangle({line.left, line.top, line.left + line.width, line.top + line.height},
                             *brushes_.Solid(kSelection, opacity));
  }
  if (!layout->Text().empty()) {
    Platform::Text::FilledTextRenderer renderer(context_, *brushes_.Solid(placeholder ? kPlaceholder : kText, opacity));
    layout->Draw(renderer);
  }
  if (focused && box.SelectionLength() == 0) {
    // The caret stands in front of a placeholder, whose text is not the user's and has no position
    // to convert.
    const auto at = placeholder ? 0u : static_cast<std::uint32_t>(Utf8Characters::ByteOffset(shown, box.Caret()));
    const auto caret = layout->HitTestTextPosition(at);
    // Falls back to the full inner height when the layout reports no line height.
    const float height = caret.height > 0 ? caret.height : area.Height();
    context_.FillRectangle({caret.left, caret.top, caret.left + 1, caret.top + height}, *brushes_.Solid(kText, opacity));
  }
  // The caller's transform is put back, as later drawing relies on it.
  context_.Transform(transform);
}

void ElementPainter::PaintFrame(SwapChainPanel& panel, double opacity) {
  // The engine's own front buffer, drawn as it is: no copy, nothing made per frame.
  const auto frame = panel.Frame();
  if (!frame) return;
  const Size size = panel.RenderSize();
  // Stretched to the panel's size; ClipInvariant vouches for it only when the frame's pixels match
  // that size exactly.
  context_.DrawBitmap(*frame, RectOf(0, 0, size.Width, size.Height), F(opacity), Graphics::InterpolationMode::Linear);
}

}  // namespace Platform::UI
