#include "platform/ui/ElementRenderer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/PathGeometry.h"
#include "platform/graphics/RectangleGeometry.h"
#include "platform/runtime/Exceptions.h"
#include "platform/ui/ElementPainter.h"
#include "platform/ui/Matrix.h"
#include "platform/ui/RectangleGeometry.h"
#include "platform/ui/UIElement.h"
#include "platform/ui/Window.h"

namespace Platform::UI {

namespace {

float F(double value) { return static_cast<float>(value); }

Graphics::Matrix3x2 ToGraphics(const Matrix& m) {
  return {F(m.M11), F(m.M12), F(m.M21), F(m.M22), F(m.OffsetX), F(m.OffsetY)};
}

Graphics::RectF ToGraphics(const Rect& r) { return {F(r.X), F(r.Y), F(r.Right()), F(r.Bottom())}; }

Rect Inflated(const Rect& r, double by) { return {r.X - by, r.Y - by, r.Width + 2 * by, r.Height + 2 * by}; }

bool Overlap(const Rect& a, const Rect& b) {
  return a.X < b.Right() && b.X < a.Right() && a.Y < b.Bottom() && b.Y < a.Bottom();
}

bool Shown(const UIElement& element) { return element.Visibility() == Visibility::Visible && element.Opacity() > 0; }

// The element's own clip, in its coordinates; none when it has none.
std::optional<Rect> ClipOf(const UIElement& element) {
  const auto clip = element.Clip();
  if (!clip) return std::nullopt;
  return clip->Rect();
}

}  // namespace

struct ElementRenderer::State {
  std::shared_ptr<Graphics::DeviceContext> context = Graphics::DeviceContext::Create();
  ElementPainter painter{*context};
  // The part being drawn, in view coordinates, as whole device pixels; everything when none.
  std::optional<std::vector<Rect>> region;

  bool Meets(const Rect& bounds) const {
    if (!region) return true;
    return std::any_of(region->begin(), region->end(), [&](const Rect& r) { return Overlap(r, bounds); });
  }

  static Matrix Placement(const UIElement& element, const Matrix& parentToView, bool root) {
    return root ? parentToView : element.TransformToParent() * parentToView;
  }

  void Visit(UIElement& element, const Matrix& parentToView, bool root);
  // Elements that blur what lies below them need all of it redrawn first, out to the blur's reach.
  bool GrowForBackdrops(UIElement& element, const Matrix& parentToView, bool root);
  void Begin(const std::shared_ptr<Graphics::Bitmap>& target, double scaleX, double scaleY,
             std::optional<std::span<const Rect>> asked);
  template <class Roots>
  void Run(const std::shared_ptr<Graphics::Bitmap>& target, double scaleX, double scaleY,
           std::optional<std::span<const Rect>> asked, Roots&& roots);
};

void ElementRenderer::State::Visit(UIElement& element, const Matrix& parentToView, bool root) {
  if (!Shown(element)) return;
  const Matrix toView = Placement(element, parentToView, root);
  const Size size = element.RenderSize();
  const Rect own{0, 0, size.Width, size.Height};
  const auto clip = ClipOf(element);
  if (clip && !Meets(toView.TransformBounds(*clip))) return;
  const auto children = element.ChildrenInZOrder();
  const bool drawsItself = Meets(Inflated(toView.TransformBounds(own), ElementPainter::Overhang(element)));
  if (!drawsItself && children.empty()) return;

  auto& context = *this->context;
  const Graphics::Matrix3x2 transform = ToGraphics(toView);
  int layers = 0;
  std::shared_ptr<Graphics::Geometry> clipGeometry;
  if (clip) {
    clipGeometry = Graphics::RectangleGeometry::Create(ToGraphics(*clip));
    context.Transform(transform);
    context.PushLayer(clipGeometry.get());
    ++layers;
  }
  const double opacity = std::min(1.0, element.Opacity());
  const bool group = opacity < 1 && (!children.empty() || ElementPainter::OverlapsItself(element));
  if (group) {
    context.Transform(transform);
    context.PushLayer(nullptr, F(opacity));
    ++layers;
  }
  if (drawsItself) {
    context.Transform(transform);
    painter.Paint(element, group ? 1.0 : opacity);
  }
  if (!children.empty() && (!element.ClipsChildren() || Meets(toView.TransformBounds(own)))) {
    std::shared_ptr<Graphics::Geometry> viewport;
    if (element.ClipsChildren()) {
      viewport = Graphics::RectangleGeometry::Create(ToGraphics(own));
      context.Transform(transform);
      context.PushLayer(viewport.get());
    }
    for (UIElement* child : children) Visit(*child, toView, false);
    if (viewport) context.PopLayer();
  }
  while (layers-- > 0) context.PopLayer();
}

bool ElementRenderer::State::GrowForBackdrops(UIElement& element, const Matrix& parentToView, bool root) {
  if (!Shown(element)) return false;
  const Matrix toView = Placement(element, parentToView, root);
  const Size size = element.RenderSize();
  bool grown = false;
  if (const double reach = ElementPainter::BackdropReach(element); reach >= 0) {
    const Rect needed = Inflated(toView.TransformBounds({0, 0, size.Width, size.Height}), reach + 1);
    const bool inside = std::any_of(region->begin(), region->end(), [&](const Rect& r) {
      return r.X <= needed.X && r.Y <= needed.Y && r.Right() >= needed.Right() && r.Bottom() >= needed.Bottom();
    });
    if (Meets(needed) && !inside) {
      region->push_back(needed);
      grown = true;
    }
  }
  for (UIElement* child : element.ChildrenInZOrder()) grown = GrowForBackdrops(*child, toView, false) || grown;
  return grown;
}

template <class Roots>
void ElementRenderer::State::Run(const std::shared_ptr<Graphics::Bitmap>& target, double scaleX, double scaleY,
                                 std::optional<std::span<const Rect>> asked, Roots&& roots) {
  if (!target) throw Runtime::ArgumentNullException("target");
  if (!(scaleX > 0) || !(scaleY > 0) || !std::isfinite(scaleX) || !std::isfinite(scaleY))
    throw Runtime::ArgumentOutOfRangeException("scale");
  const Graphics::SizeU pixels = target->PixelSize();
  region.reset();
  if (asked) {
    region.emplace(asked->begin(), asked->end());
    if (region->empty()) return;
    // Blurred backdrops first widen the region in view coordinates.
    for (int pass = 0; pass < 8; ++pass) {
      bool grown = false;
      roots([&](UIElement& root, bool isRoot) { grown = GrowForBackdrops(root, Matrix::Identity(), isRoot) || grown; });
      if (!grown) break;
    }
    // Whole device pixels, so that the region's edges cut no pixel in two.
    std::vector<Rect> whole;
    for (const Rect& r : *region) {
      const double left = std::max(0.0, std::floor(r.X * scaleX)), top = std::max(0.0, std::floor(r.Y * scaleY));
      const double right = std::min<double>(pixels.width, std::ceil(r.Right() * scaleX));
      const double bottom = std::min<double>(pixels.height, std::ceil(r.Bottom() * scaleY));
      if (right > left && bottom > top) whole.push_back({left, top, right - left, bottom - top});
    }
    if (whole.empty()) return;
    region = std::move(whole);
  }

  auto& dc = *context;
  dc.Target(target);
  dc.Transform(Graphics::Matrix3x2::Identity());
  dc.BeginDraw();
  try {
    if (region) {
      // The clip in device pixels, then the region itself back in view coordinates for culling.
      auto mask = Graphics::PathGeometry::Create();
      {
        auto sink = mask->Open();
        sink->SetFillMode(Graphics::FillMode::Winding);
        for (const Rect& r : *region) {
          const Graphics::RectF f = ToGraphics(r);
          sink->BeginFigure({f.left, f.top}, Graphics::FigureBegin::Filled);
          const Graphics::PointF corners[3] = {{f.right, f.top}, {f.right, f.bottom}, {f.left, f.bottom}};
          sink->AddLines(corners);
          sink->EndFigure(Graphics::FigureEnd::Closed);
        }
        sink->Close();
      }
      dc.SetDpi(96, 96);
      dc.PushLayer(mask.get());
      for (Rect& r : *region) r = {r.X / scaleX, r.Y / scaleY, r.Width / scaleX, r.Height / scaleY};
    }
    dc.SetDpi(F(96 * scaleX), F(96 * scaleY));
    dc.Clear();
    roots([&](UIElement& root, bool isRoot) { Visit(root, Matrix::Identity(), isRoot); });
    if (region) dc.PopLayer();
    dc.EndDraw();
  } catch (...) {
    try {
      dc.EndDraw();
    } catch (...) {  // the layers it had to close; the first failure is the one to report
    }
    dc.Target(nullptr);
    throw;
  }
  dc.Target(nullptr);
}

ElementRenderer::ElementRenderer() : state_(std::make_unique<State>()) {}
ElementRenderer::~ElementRenderer() = default;

namespace {

auto SubtreeOf(UIElement& element) {
  return [&element](auto&& visit) { visit(element, true); };
}

auto RootsOf(Window& window) {
  return [&window](auto&& visit) {
    for (const auto& root : window.VisualRoots())
      if (root) visit(*root, false);
  };
}

}  // namespace

void ElementRenderer::Draw(UIElement& element, const std::shared_ptr<Graphics::Bitmap>& target, double scale) {
  state_->Run(target, scale, scale, std::nullopt, SubtreeOf(element));
}

void ElementRenderer::Draw(UIElement& element, const std::shared_ptr<Graphics::Bitmap>& target, double scaleX,
                           double scaleY) {
  state_->Run(target, scaleX, scaleY, std::nullopt, SubtreeOf(element));
}

void ElementRenderer::DrawRegion(UIElement& element, const std::shared_ptr<Graphics::Bitmap>& target, double scale,
                                 std::span<const Rect> region) {
  state_->Run(target, scale, scale, region, SubtreeOf(element));
}

void ElementRenderer::Draw(Window& window, const std::shared_ptr<Graphics::Bitmap>& target, double scale) {
  state_->Run(target, scale, scale, std::nullopt, RootsOf(window));
}

void ElementRenderer::DrawRegion(Window& window, const std::shared_ptr<Graphics::Bitmap>& target, double scale,
                                 std::span<const Rect> region) {
  state_->Run(target, scale, scale, region, RootsOf(window));
}

}  // namespace Platform::UI
