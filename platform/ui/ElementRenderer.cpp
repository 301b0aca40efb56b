#include "platform/ui/ElementRenderer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/RectangleGeometry.h"
#include "platform/runtime/Exceptions.h"
#include "platform/ui/ElementPainter.h"
#include "platform/ui/Matrix.h"
#include "platform/ui/RectangleGeometry.h"
#include "platform/ui/UIElement.h"
#include "platform/ui/Window.h"

namespace Platform::UI {

namespace {

// The target is drawn in tiles of this many device pixels, each clipped to itself. A region is
// redrawn as the tiles it touches: the graphics layer then computes every pixel exactly as a
// drawing of everything does (its gradients and filters step from where a clip starts).
constexpr int kTile = 128;

float F(double value) { return static_cast<float>(value); }

Graphics::Matrix3x2 ToGraphics(const Matrix& m) {
  return {F(m.M11), F(m.M12), F(m.M21), F(m.M22), F(m.OffsetX), F(m.OffsetY)};
}

Graphics::RectF ToGraphics(const Rect& r) { return {F(r.X), F(r.Y), F(r.Right()), F(r.Bottom())}; }

Rect Inflated(const Rect& r, double by) { return {r.X - by, r.Y - by, r.Width + 2 * by, r.Height + 2 * by}; }

bool Overlap(const Rect& a, const Rect& b) {
  return a.X < b.Right() && b.X < a.Right() && a.Y < b.Bottom() && b.Y < a.Bottom();
}

Rect Union(const Rect& a, const Rect& b) {
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  const double left = std::min(a.X, b.X), top = std::min(a.Y, b.Y);
  return {left, top, std::max(a.Right(), b.Right()) - left, std::max(a.Bottom(), b.Bottom()) - top};
}

Rect Intersection(const Rect& a, const Rect& b) {
  const double left = std::max(a.X, b.X), top = std::max(a.Y, b.Y);
  const double right = std::min(a.Right(), b.Right()), bottom = std::min(a.Bottom(), b.Bottom());
  return right > left && bottom > top ? Rect{left, top, right - left, bottom - top} : Rect{};
}

bool Shown(const UIElement& element) { return element.Visibility() == Visibility::Visible && element.Opacity() > 0; }

}  // namespace

struct ElementRenderer::State {
  // One element of the frame, in drawing order; its descendants follow it up to `end`.
  struct Item {
    UIElement* element = nullptr;
    Graphics::Matrix3x2 transform;  // the element's coordinates to view coordinates
    Rect own;                       // where its own drawing may land (view coordinates)
    Rect subtree;                   // the same for it and everything below it, within its clips
    std::size_t end = 0;
    float paintOpacity = 1;
    float groupOpacity = 1;  // below 1: drawn as one group
    std::optional<Rect> clip;      // its own coordinates
    std::optional<Rect> viewport;  // its children's clip, its own coordinates
  };

  std::shared_ptr<Graphics::DeviceContext> context = Graphics::DeviceContext::Create();
  ElementPainter painter{*context};
  std::vector<Item> items;
  double scaleX = 1, scaleY = 1;

  // The backdrops of blurring brushes are drawn apart, each over its own fixed area, so that
  // what they show does not depend on which tiles are drawn.
  std::shared_ptr<Graphics::DeviceContext> backdropContext = Graphics::DeviceContext::Create();
  std::unique_ptr<ElementPainter> backdropPainter;

  void Collect(UIElement& element, const Matrix& parentToView, bool root, const Rect* clipInView);
  // Draws the items of [begin, end) before `stopAt` that meet `area` (view coordinates); `shift`
  // moves the drawing (view pixels) when given.
  void Replay(std::size_t begin, std::size_t end, const Rect& area, std::size_t stopAt, ElementPainter& with,
              Graphics::DeviceContext& dc, const Graphics::Matrix3x2* shift);
  std::shared_ptr<Graphics::Bitmap> Backdrop(std::size_t index, const Graphics::RectI& pixels,
                                             const Graphics::Bitmap& like);
  template <class Roots>
  void Run(const std::shared_ptr<Graphics::Bitmap>& target, double sx, double sy,
           std::optional<std::span<const Rect>> region, Roots&& roots);
};

void ElementRenderer::State::Collect(UIElement& element, const Matrix& parentToView, bool root,
                                     const Rect* clipInView) {
  if (!Shown(element)) return;
  const Matrix toView = root ? parentToView : element.TransformToParent() * parentToView;
  const Size size = element.RenderSize();
  const Rect own{0, 0, size.Width, size.Height};
  const std::size_t index = items.size();
  Item& item = items.emplace_back();
  item.element = &element;
  item.transform = ToGraphics(toView);
  if (const auto clip = element.Clip()) item.clip = clip->Rect();
  std::optional<Rect> cut;
  if (clipInView) cut = *clipInView;
  if (item.clip) cut = cut ? Intersection(*cut, toView.TransformBounds(*item.clip)) : toView.TransformBounds(*item.clip);
  item.own = Inflated(toView.TransformBounds(own), ElementPainter::Overhang(element));
  if (cut) item.own = Intersection(item.own, *cut);
  const auto children = element.ChildrenInZOrder();
  const double opacity = std::min(1.0, element.Opacity());
  const bool group = opacity < 1 && (!children.empty() || ElementPainter::OverlapsItself(element));
  item.groupOpacity = group ? F(opacity) : 1.0f;
  item.paintOpacity = group ? 1.0f : F(opacity);
  Rect subtree = item.own;
  if (!children.empty()) {
    std::optional<Rect> inner = cut;
    if (element.ClipsChildren()) {
      item.viewport = own;
      const Rect bounds = toView.TransformBounds(own);
      inner = inner ? Intersection(*inner, bounds) : bounds;
    }
    for (UIElement* child : children) {
      const std::size_t first = items.size();
      Collect(*child, toView, false, inner ? &*inner : nullptr);
      if (items.size() > first) subtree = Union(subtree, items[first].subtree);
    }
  }
  items[index].subtree = subtree;
  items[index].end = items.size();
}

void ElementRenderer::State::Replay(std::size_t begin, std::size_t end, const Rect& area, std::size_t stopAt,
                                    ElementPainter& with, Graphics::DeviceContext& dc, const Graphics::Matrix3x2* shift) {
  const bool main = &with == &painter;
  for (std::size_t i = begin; i < end && i < stopAt;) {
    const Item& item = items[i];
    if (!Overlap(item.subtree, area)) {
      i = item.end;
      continue;
    }
    const Graphics::Matrix3x2 transform = shift ? item.transform * *shift : item.transform;
    int layers = 0;
    std::shared_ptr<Graphics::Geometry> clip, viewport;
    if (item.clip) {
      clip = Graphics::RectangleGeometry::Create(ToGraphics(*item.clip));
      dc.Transform(transform);
      dc.PushLayer(clip.get());
      ++layers;
    }
    if (item.groupOpacity < 1) {
      dc.Transform(transform);
      dc.PushLayer(nullptr, item.groupOpacity);
      ++layers;
    }
    if (Overlap(item.own, area)) {
      dc.Transform(transform);
      if (main && ElementPainter::BackdropReach(*item.element) >= 0) {
        const auto& target = *dc.Target();
        const BackdropSource backdrop = [&](const Graphics::RectI& pixels) { return Backdrop(i, pixels, target); };
        with.Paint(*item.element, item.paintOpacity, &backdrop);
      } else {
        // Within a backdrop, blurring brushes draw nothing: a backdrop never holds a backdrop.
        with.Paint(*item.element, item.paintOpacity, nullptr);
      }
    }
    if (item.end > i + 1) {
      if (item.viewport) {
        viewport = Graphics::RectangleGeometry::Create(ToGraphics(*item.viewport));
        dc.Transform(transform);
        dc.PushLayer(viewport.get());
      }
      Replay(i + 1, item.end, area, stopAt, with, dc, shift);
      if (viewport) dc.PopLayer();
    }
    while (layers-- > 0) dc.PopLayer();
    i = item.end;
  }
}

// What the elements before `index` draw over `pixels` of the target, on a bitmap of its own.
std::shared_ptr<Graphics::Bitmap> ElementRenderer::State::Backdrop(std::size_t index, const Graphics::RectI& pixels,
                                                                   const Graphics::Bitmap& like) {
  Graphics::BitmapProperties properties;
  properties.dpiX = like.DpiX();
  properties.dpiY = like.DpiY();
  auto bitmap = Graphics::Bitmap::Create(
      {static_cast<std::uint32_t>(pixels.Width()), static_cast<std::uint32_t>(pixels.Height())}, properties);
  if (!backdropPainter) backdropPainter = std::make_unique<ElementPainter>(*backdropContext);
  auto& dc = *backdropContext;
  dc.Target(bitmap);
  dc.SetDpi(F(96 * scaleX), F(96 * scaleY));
  dc.BeginDraw();
  try {
    // Shifted so that the area's corner is the bitmap's.
    const Graphics::Matrix3x2 shift = Graphics::Matrix3x2::Translation(F(-pixels.left / scaleX), F(-pixels.top / scaleY));
    const Rect area{pixels.left / scaleX, pixels.top / scaleY, pixels.Width() / scaleX, pixels.Height() / scaleY};
    Replay(0, items.size(), area, index, *backdropPainter, dc, &shift);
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
  return bitmap;
}

template <class Roots>
void ElementRenderer::State::Run(const std::shared_ptr<Graphics::Bitmap>& target, double sx, double sy,
                                 std::optional<std::span<const Rect>> region, Roots&& roots) {
  if (!target) throw Runtime::ArgumentNullException("target");
  if (!(sx > 0) || !(sy > 0) || !std::isfinite(sx) || !std::isfinite(sy))
    throw Runtime::ArgumentOutOfRangeException("scale");
  scaleX = sx;
  scaleY = sy;
  const Graphics::SizeU pixels = target->PixelSize();
  const int columns = static_cast<int>((pixels.width + kTile - 1) / kTile);
  const int rows = static_cast<int>((pixels.height + kTile - 1) / kTile);
  // The tiles to draw, in drawing order.
  std::vector<bool> wanted(static_cast<std::size_t>(columns) * rows, !region);
  if (region) {
    bool any = false;
    for (const Rect& r : *region) {
      if (r.IsEmpty()) continue;
      const int left = std::max(0, static_cast<int>(std::floor(r.X * sx)) / kTile);
      const int top = std::max(0, static_cast<int>(std::floor(r.Y * sy)) / kTile);
      const int right = std::min(columns, static_cast<int>(std::ceil(r.Right() * sx) + kTile - 1) / kTile);
      const int bottom = std::min(rows, static_cast<int>(std::ceil(r.Bottom() * sy) + kTile - 1) / kTile);
      for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) any = wanted[static_cast<std::size_t>(y) * columns + x] = true;
    }
    if (!any) return;
  }

  items.clear();
  roots([&](UIElement& root, bool isRoot) { Collect(root, Matrix::Identity(), isRoot, nullptr); });

  auto& dc = *context;
  dc.Target(target);
  dc.BeginDraw();
  try {
    for (int y = 0; y < rows; ++y) {
      for (int x = 0; x < columns; ++x) {
        if (!wanted[static_cast<std::size_t>(y) * columns + x]) continue;
        const Graphics::RectF tile{F(x * kTile), F(y * kTile), F(std::min<int>(pixels.width, (x + 1) * kTile)),
                                   F(std::min<int>(pixels.height, (y + 1) * kTile))};
        const auto clip = Graphics::RectangleGeometry::Create(tile);
        // The clip in device pixels; the drawing in view pixels.
        dc.Transform(Graphics::Matrix3x2::Identity());
        dc.SetDpi(96, 96);
        dc.PushLayer(clip.get());
        dc.SetDpi(F(96 * sx), F(96 * sy));
        dc.Clear();
        const Rect area{tile.left / sx, tile.top / sy, tile.Width() / sx, tile.Height() / sy};
        Replay(0, items.size(), area, items.size(), painter, dc, nullptr);
        dc.PopLayer();
      }
    }
    dc.EndDraw();
  } catch (...) {
    try {
      dc.EndDraw();
    } catch (...) {  // the layers it had to close; the first failure is the one to report
    }
    dc.Target(nullptr);
    items.clear();
    throw;
  }
  dc.Target(nullptr);
  items.clear();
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
