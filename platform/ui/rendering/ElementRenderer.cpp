#include "platform/ui/rendering/ElementRenderer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/RectangleGeometry.h"
#include "platform/runtime/Exceptions.h"
#include "platform/ui/rendering/ElementPainter.h"
#include "platform/ui/core/Matrix.h"
#include "platform/ui/shapes/RectangleGeometry.h"
#include "platform/ui/core/UIElement.h"
#include "platform/ui/window/Window.h"

namespace Platform::UI {

namespace {

// The target is cut into tiles of this many device pixels, and an element that spans several is
// drawn once for each, clipped to it (texts and shapes through coverage masks made once). A region is redrawn as the tiles it touches: the graphics
// layer then computes every pixel exactly as a drawing of everything does (its gradients and
// filters step from where a clip starts, so a clip placed elsewhere could change a pixel by one).
constexpr int kTile = 128;

float AsFloat(double value) { return static_cast<float>(value); }

Graphics::Matrix3x2 ToGraphics(const Matrix& m) {
  return {AsFloat(m.M11), AsFloat(m.M12), AsFloat(m.M21), AsFloat(m.M22), AsFloat(m.OffsetX), AsFloat(m.OffsetY)};
}

Graphics::RectF ToGraphics(const Rect& r) { return {AsFloat(r.X), AsFloat(r.Y), AsFloat(r.Right()), AsFloat(r.Bottom())}; }

// Closes a drawing that failed part-way and lets go of its target.
void Abandon(Graphics::DeviceContext& dc) {
  try {
    dc.EndDraw();
  } catch (...) {  // the layers it had to close; the first failure is the one to report
  }
  dc.Target(nullptr);
}

// A tile is given in device pixels; the drawing goes on in view pixels.
void PushTileClip(Graphics::DeviceContext& dc, const Graphics::RectF& tile) {
  const float dpiX = dc.DpiX(), dpiY = dc.DpiY();
  dc.Transform(Graphics::Matrix3x2::Identity());
  dc.SetDpi(96, 96);
  dc.PushAxisAlignedClip(tile);
  dc.SetDpi(dpiX, dpiY);
}

}  // namespace

// Which tiles of the target are drawn. Each drawing is clipped to one tile at a time, so a pixel
// comes out the same whichever other tiles are drawn.
struct TileSet {
  int columns = 0;
  int rows = 0;
  const std::vector<char>* wanted = nullptr;  // by row, then column
  int only = -1;                              // when not negative, just this tile
  double scaleX = 1, scaleY = 1;
  Graphics::SizeU size;
  // Instead of tiles: just this part of the view, each element drawn once, unclipped.
  std::optional<Rect> area;
  bool Clips() const { return !area; }

  Graphics::RectF Tile(int index) const {
    const int x = index % columns, y = index / columns;
    return {AsFloat(x * kTile), AsFloat(y * kTile), AsFloat(std::min<int>(static_cast<int>(size.width), (x + 1) * kTile)),
            AsFloat(std::min<int>(static_cast<int>(size.height), (y + 1) * kTile))};
  }
  // Calls `visit` with each wanted tile that `bounds` (view coordinates) meets.
  template <class Visit>
  void ForEach(const Rect& bounds, Visit&& visit) const {
    if (bounds.IsEmpty()) return;
    if (area) {
      if (area->Overlaps(bounds)) visit(-1);
      return;
    }
    const int left = std::max(0, static_cast<int>(std::floor(bounds.X * scaleX)) / kTile);
    const int top = std::max(0, static_cast<int>(std::floor(bounds.Y * scaleY)) / kTile);
    const int right = std::min(columns - 1, static_cast<int>(std::floor(bounds.Right() * scaleX)) / kTile);
    const int bottom = std::min(rows - 1, static_cast<int>(std::floor(bounds.Bottom() * scaleY)) / kTile);
    if (bounds.Right() * scaleX <= 0 || bounds.Bottom() * scaleY <= 0) return;
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x) {
        const int index = y * columns + x;
        if (only >= 0 ? index == only : (*wanted)[static_cast<std::size_t>(index)] != 0) visit(index);
      }
  }
  // Whether `bounds` lies in one tile, wanted or not. Such a drawing is made unclipped: within
  // its tile that gives the same pixels every time, and nothing reaches the other tiles.
  bool InOneTile(const Rect& bounds) const {
    if (area) return true;
    const auto tile = [](double device) { return static_cast<int>(std::floor(device)) / kTile; };
    return bounds.X >= 0 && bounds.Y >= 0 && tile(bounds.X * scaleX) == tile(bounds.Right() * scaleX) &&
           tile(bounds.Y * scaleY) == tile(bounds.Bottom() * scaleY);
  }
  // Whether every tile `bounds` meets is wanted.
  bool AllWanted(const Rect& bounds) const {
    if (area || only >= 0) return false;
    int met = 0, wantedMet = 0;
    const int left = std::max(0, static_cast<int>(std::floor(bounds.X * scaleX)) / kTile);
    const int top = std::max(0, static_cast<int>(std::floor(bounds.Y * scaleY)) / kTile);
    const int right = std::min(columns - 1, static_cast<int>(std::floor(bounds.Right() * scaleX)) / kTile);
    const int bottom = std::min(rows - 1, static_cast<int>(std::floor(bounds.Bottom() * scaleY)) / kTile);
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x) {
        ++met;
        wantedMet += (*wanted)[static_cast<std::size_t>(y * columns + x)] != 0;
      }
    return met == wantedMet;
  }
  bool Meets(const Rect& bounds) const {
    bool met = false;
    ForEach(bounds, [&](int) { met = true; });
    return met;
  }
  TileSet Just(int index) const {
    TileSet one = *this;
    one.only = index;
    return one;
  }
};

namespace {
// A drawn subtree's own root is drawn where it stands: its transform to its parent is not applied.
enum class Placement { OwnTransform, AtOrigin };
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
  ElementPainter painter{*context, true};
  std::vector<Item> items;
  std::vector<char> wanted;
  // The children of the elements being collected, each level after its parent's, kept between frames.
  std::vector<UIElement*> order;
  double scaleX = 1, scaleY = 1;

  // The backdrops of blurring brushes are drawn apart, each over its own fixed area, so that
  // what they show does not depend on which tiles are drawn.
  std::shared_ptr<Graphics::DeviceContext> backdropContext = Graphics::DeviceContext::Create();
  std::unique_ptr<ElementPainter> backdropPainter;

  void Collect(UIElement& element, const Matrix& parentToView, Placement placement, const Rect* clipInView);
  // Draws the items of [begin, end) before `stopAt` on the tiles they meet; `shift` moves the
  // drawing (view pixels) when given.
  void Replay(std::size_t begin, std::size_t end, const TileSet& tiles, std::size_t stopAt, ElementPainter& with,
              Graphics::DeviceContext& dc, const Graphics::Matrix3x2* shift);
  void PaintOwn(std::size_t index, const Graphics::Matrix3x2& transform, const TileSet& tiles, ElementPainter& with,
                Graphics::DeviceContext& dc);
  std::shared_ptr<Graphics::Bitmap> Backdrop(std::size_t index, const Graphics::RectI& pixels,
                                             const Graphics::Bitmap& like);
  template <class Roots>
  void Run(const std::shared_ptr<Graphics::Bitmap>& target, double sx, double sy,
           std::optional<std::span<const Rect>> region, Roots&& roots);
};

void ElementRenderer::State::Collect(UIElement& element, const Matrix& parentToView, Placement placement,
                                     const Rect* clipInView) {
  if (element.Visibility() != Visibility::Visible) return;
  const double read = element.Opacity();
  if (!(read > 0)) return;
  const double opacity = std::min(1.0, read);
  const Matrix toView =
      placement == Placement::AtOrigin ? parentToView : element.TransformToParent() * parentToView;
  const Size size = element.RenderSize();
  const Rect own{0, 0, size.Width, size.Height};
  const std::size_t index = items.size();
  Item& item = items.emplace_back();
  item.element = &element;
  item.transform = ToGraphics(toView);
  if (const auto clip = element.Clip()) item.clip = clip->Rect();
  std::optional<Rect> cut;
  if (clipInView) cut = *clipInView;
  if (item.clip) cut = cut ? cut->Intersection(toView.TransformBounds(*item.clip)) : toView.TransformBounds(*item.clip);
  item.own = toView.TransformBounds(own).Inflated(ElementPainter::Overhang(element));
  if (cut) item.own = item.own.Intersection(*cut);
  const std::size_t first = order.size();
  if (element.VisualChildrenCount() > 0) element.AppendChildrenInZOrder(order);
  const std::size_t last = order.size();
  const bool group = opacity < 1 && (last > first || ElementPainter::OverlapsItself(element));
  item.groupOpacity = group ? AsFloat(opacity) : 1.0f;
  item.paintOpacity = group ? 1.0f : AsFloat(opacity);
  Rect subtree = item.own;
  if (last > first) {
    std::optional<Rect> inner = cut;
    if (element.ClipsChildren()) {
      item.viewport = own;
      const Rect bounds = toView.TransformBounds(own);
      inner = inner ? inner->Intersection(bounds) : bounds;
    }
    // Each child's own children go after `last` and are gone again when it returns.
    for (std::size_t child = first; child < last; ++child) {
      const std::size_t at = items.size();
      Collect(*order[child], toView, Placement::OwnTransform, inner ? &*inner : nullptr);
      if (items.size() > at) subtree = subtree.Union(items[at].subtree);
    }
    order.resize(first);
  }
  items[index].subtree = subtree;
  items[index].end = items.size();
}

void ElementRenderer::State::PaintOwn(std::size_t index, const Graphics::Matrix3x2& transform, const TileSet& tiles,
                                      ElementPainter& with, Graphics::DeviceContext& dc) {
  const Item& item = items[index];
  const bool main = &with == &painter;
  BackdropSource backdrop;
  if (main && ElementPainter::BackdropReach(*item.element) >= 0) {
    const auto& target = *dc.Target();
    backdrop = [this, index, &target](const Graphics::RectI& pixels) { return Backdrop(index, pixels, target); };
  }
  // Within a backdrop, blurring brushes draw nothing: a backdrop never holds a backdrop.
  auto paint = [&] {
    dc.Transform(transform);
    with.Paint(*item.element, item.paintOpacity, backdrop ? &backdrop : nullptr);
  };
  if (!tiles.Clips() || tiles.InOneTile(item.own)) return paint();
  // Drawing that a clip cannot change (solid fills on whole device pixels) is made once when
  // all its tiles are drawn.
  if (tiles.AllWanted(item.own) && with.ClipInvariant(*item.element, transform, dc)) return paint();
  tiles.ForEach(item.own, [&](int tile) {
    PushTileClip(dc, tiles.Tile(tile));
    paint();
    dc.PopLayer();
  });
}

void ElementRenderer::State::Replay(std::size_t begin, std::size_t end, const TileSet& tiles, std::size_t stopAt,
                                    ElementPainter& with, Graphics::DeviceContext& dc, const Graphics::Matrix3x2* shift) {
  for (std::size_t i = begin; i < end && i < stopAt;) {
    const Item& item = items[i];
    if (!tiles.Meets(item.subtree)) {
      i = item.end;
      continue;
    }
    const Graphics::Matrix3x2 transform = shift ? item.transform * *shift : item.transform;
    // The element with what is below it, on the tiles given.
    auto body = [&](const TileSet& on) {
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
      if (on.Meets(item.own)) PaintOwn(i, transform, on, with, dc);
      if (item.end > i + 1) {
        if (item.viewport) {
          viewport = Graphics::RectangleGeometry::Create(ToGraphics(*item.viewport));
          dc.Transform(transform);
          dc.PushLayer(viewport.get());
        }
        Replay(i + 1, item.end, on, stopAt, with, dc, shift);
        if (viewport) dc.PopLayer();
      }
      while (layers-- > 0) dc.PopLayer();
    };
    if (item.groupOpacity < 1 && tiles.Clips() && tiles.only < 0) {
      // A group is gathered and laid down tile by tile, each time clipped to that tile.
      tiles.ForEach(item.subtree, [&](int tile) {
        PushTileClip(dc, tiles.Tile(tile));
        body(tiles.Just(tile));
        dc.PopLayer();
      });
    } else {
      body(tiles);
    }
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
  dc.Transform(Graphics::Matrix3x2::Identity());
  dc.SetDpi(AsFloat(96 * scaleX), AsFloat(96 * scaleY));
  dc.BeginDraw();
  try {
    // Shifted so that the area's corner is the bitmap's; drawn whole, clipped by the bitmap.
    const Graphics::Matrix3x2 shift = Graphics::Matrix3x2::Translation(AsFloat(-pixels.left / scaleX), AsFloat(-pixels.top / scaleY));
    TileSet area;
    area.area = Rect{pixels.left / scaleX, pixels.top / scaleY, pixels.Width() / scaleX, pixels.Height() / scaleY};
    Replay(0, items.size(), area, index, *backdropPainter, dc, &shift);
    dc.EndDraw();
  } catch (...) {
    Abandon(dc);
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
  TileSet tiles;
  tiles.size = target->PixelSize();
  tiles.columns = static_cast<int>((tiles.size.width + kTile - 1) / kTile);
  tiles.rows = static_cast<int>((tiles.size.height + kTile - 1) / kTile);
  tiles.scaleX = sx;
  tiles.scaleY = sy;
  tiles.wanted = &wanted;
  wanted.assign(static_cast<std::size_t>(tiles.columns) * tiles.rows, region ? 0 : 1);
  if (region) {
    bool any = false;
    for (const Rect& r : *region) {
      if (r.IsEmpty()) continue;
      const int left = std::max(0, static_cast<int>(std::floor(r.X * sx)) / kTile);
      const int top = std::max(0, static_cast<int>(std::floor(r.Y * sy)) / kTile);
      const int right = std::min(tiles.columns, static_cast<int>(std::ceil(r.Right() * sx) + kTile - 1) / kTile);
      const int bottom = std::min(tiles.rows, static_cast<int>(std::ceil(r.Bottom() * sy) + kTile - 1) / kTile);
      for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
          wanted[static_cast<std::size_t>(y) * tiles.columns + x] = 1;
          any = true;
        }
    }
    if (!any) return;
  }

  items.clear();
  order.clear();
  roots([&](UIElement& root, Placement placement) {
    Collect(root, Matrix::Identity(), placement, nullptr);
  });

  auto& dc = *context;
  dc.Target(target);
  dc.Transform(Graphics::Matrix3x2::Identity());
  dc.BeginDraw();
  try {
    if (region) {
      dc.SetDpi(96, 96);
      for (std::size_t index = 0; index < wanted.size(); ++index) {
        if (!wanted[index]) continue;
        dc.PushAxisAlignedClip(tiles.Tile(static_cast<int>(index)));
        dc.Clear();
        dc.PopLayer();
      }
    } else {
      dc.Clear();
    }
    dc.SetDpi(AsFloat(96 * sx), AsFloat(96 * sy));
    Replay(0, items.size(), tiles, items.size(), painter, dc, nullptr);
    dc.EndDraw();
  } catch (...) {
    Abandon(dc);
    items.clear();
    painter.EndFrame();
    throw;
  }
  dc.Target(nullptr);
  items.clear();
  painter.EndFrame();
}

ElementRenderer::ElementRenderer() : state_(std::make_unique<State>()) {}
ElementRenderer::~ElementRenderer() = default;

namespace {

auto SubtreeOf(UIElement& element) {
  return [&element](auto&& visit) { visit(element, Placement::AtOrigin); };
}

auto RootsOf(Window& window) {
  return [&window](auto&& visit) {
    window.ForEachVisualRoot([&](UIElement& root) { visit(root, Placement::OwnTransform); });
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
