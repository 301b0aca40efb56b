/*
 * Walks an SVG element tree depth first and paints its shapes into a DeviceContext. Draw starts at
 * the root; DrawElement cascades the style, composes the matrices and recurses, handing shapes to
 * DrawShape, which builds the outline with ShapeOf and fills and strokes it. Clips and group
 * opacity become layers held by LayerScope, and gathered_ counts the gathering ones across the
 * whole recursion so that SvgLimits::GatheredLayers bounds them. Matrices follow the row-vector
 * order: in a * b, a applies to a point first.
 */
#include "platform/graphics/detail/SvgRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/GraphicsException.h"
#include "platform/graphics/SolidColorBrush.h"
#include "platform/graphics/SvgDocument.h"
#include "platform/graphics/SvgLimits.h"
#include "platform/graphics/detail/PathData.h"

namespace Platform::Graphics::detail::svg {
namespace {

class PathDataGeometry final : public Geometry {
 public:
  explicit PathDataGeometry(PathData path) : Geometry(std::move(path)) {}
};

std::shared_ptr<const Geometry> Wrap(PathData path) {
  return std::make_shared<PathDataGeometry>(std::move(path));
}

// One infinity or NaN rejects the whole path. Finite attributes can still overflow, as x + w may
// in a rect, so shapes are checked once built and clip outlines again after their transform.
bool IsFinite(const PathData& path) {
  for (const PathFigure& f : path.figures) {
    for (const PointF& p : f.points) {
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    }
  }
  return true;
}

// Names match case-sensitively. ShapeOf has a branch for each of these tags, so the two lists must
// change together. DrawElement skips an element that is neither a shape nor a container along with
// its children.
bool IsShape(std::string_view tag) {
  return tag == "path" || tag == "rect" || tag == "circle" || tag == "ellipse" || tag == "line" ||
         tag == "polyline" || tag == "polygon";
}

// A clipPath is in neither list, so the normal walk passes over it and its outlines are built only
// by ClipOf.
bool IsContainer(std::string_view tag) { return tag == "svg" || tag == "g" || tag == "a"; }

enum class Axis { X, Y, Diagonal };

// A length attribute in user units, percentages taken of the viewport along `axis`.
std::optional<float> LengthOf(const SvgElement& e, std::string_view name, SizeF viewport, Axis axis) {
  const auto text = e.GetString(name);
  const auto length = text ? ParseLength(*text) : std::nullopt;
  // A missing attribute and one that does not parse look the same to the caller, who picks the
  // default: zero, the whole viewport or the other radius.
  if (!length) return std::nullopt;
  if (!length->percent) return length->value;
  // The diagonal is sqrt((w² + h²) / 2), which equals the side of a square viewport. For 300 by
  // 400 it is about 353.6, so a circle's r of 10% is about 35.4. The squares are taken in double
  // because a float would overflow on them much earlier.
  const double reference =
      axis == Axis::X   ? viewport.width
      : axis == Axis::Y ? viewport.height
                        : std::sqrt((double{viewport.width} * viewport.width +
                                     double{viewport.height} * viewport.height) / 2);
  return static_cast<float>(length->value / 100 * reference);
}

// A stroke width belongs to neither axis, so a percentage takes the diagonal, by the same formula
// as LengthOf. The result is not checked here; DrawShape tests it before stroking.
float Resolve(const Length& length, SizeF viewport) {
  if (!length.percent) return length.value;
  const double diagonal = std::sqrt(
      (double{viewport.width} * viewport.width + double{viewport.height} * viewport.height) / 2);
  return static_cast<float>(length.value / 100 * diagonal);
}

// Needs at least one point, since points.size() - 1 is unsigned and would wrap. A triangle is
// stored as three points and two segments; its last edge comes from the closed flag, not from a
// repeated point.
PathData Polyline(const std::vector<PointF>& points, FigureEnd end, FigureBegin begin, FillMode rule) {
  PathData path;
  path.fillMode = rule;
  PathFigure& figure = path.figures.emplace_back();
  figure.points = points;
  figure.segments.assign(points.size() - 1, SegmentKind::Line);
  figure.closed = end == FigureEnd::Closed;
  figure.filled = begin == FigureBegin::Filled;
  return path;
}

// The outline of a basic shape in its user space; none when it has nothing to draw.
std::shared_ptr<const Geometry> ShapeOf(const SvgElement& e, SizeF viewport, FillMode rule) {
  const std::string& tag = e.TagName();
  const auto len = [&](std::string_view name, Axis axis) {
    return LengthOf(e, name, viewport, axis).value_or(0);
  };
  PathData path;
  if (tag == "rect") {
    const float x = len("x", Axis::X), y = len("y", Axis::Y);
    const float w = len("width", Axis::X), h = len("height", Axis::Y);
    // A zero or negative size draws nothing; the negated form turns away a NaN as well.
    if (!(w > 0 && h > 0)) return nullptr;
    // A negative radius is cleared first, so that it counts as not given when the fallbacks look
    // at it. For a 20 by 6 rect with only rx = 5, radiusX is min(5, 10) = 5 and radiusY is min(5,
    // 3) = 3.
    auto rx = LengthOf(e, "rx", viewport, Axis::X), ry = LengthOf(e, "ry", viewport, Axis::Y);
    if (rx && !(*rx >= 0)) rx.reset();
    if (ry && !(*ry >= 0)) ry.reset();
    // One radius given stands for both; neither may pass half the side.
    const float radiusX = std::min(rx.value_or(ry.value_or(0)), w / 2);
    const float radiusY = std::min(ry.value_or(rx.value_or(0)), h / 2);
    const RectF rect{x, y, x + w, y + h};
    // Both radii must be positive for round corners: an explicit rx of 0 makes them square even if
    // ry is 5.
    path = radiusX > 0 && radiusY > 0 ? PathData::Of(RoundedRect{rect, radiusX, radiusY})
                                      : PathData::Of(rect);
  } else if (tag == "circle" || tag == "ellipse") {
    const PointF c{len("cx", Axis::X), len("cy", Axis::Y)};
    float rx, ry;
    if (tag == "circle") {
      rx = ry = len("r", Axis::Diagonal);
    } else {
      auto x = LengthOf(e, "rx", viewport, Axis::X), y = LengthOf(e, "ry", viewport, Axis::Y);
      rx = x.value_or(y.value_or(0));
      ry = y.value_or(x.value_or(0));
    }
    if (!(rx > 0 && ry > 0)) return nullptr;
    path = PathData::Of(Ellipse{c, rx, ry});
  } else if (tag == "line") {
    // ClipOf uses this outline too, so the figure itself is marked hollow; DrawShape's own
    // skipping of a line's fill would not help there.
    path = Polyline({{len("x1", Axis::X), len("y1", Axis::Y)}, {len("x2", Axis::X), len("y2", Axis::Y)}},
                    FigureEnd::Open, FigureBegin::Hollow, rule);
  } else if (tag == "polyline" || tag == "polygon") {
    const auto points = e.GetPoints("points");
    if (!points || points->size() < 2) return nullptr;
    // A polyline is filled like a polygon; the open end only leaves its last edge out of the
    // stroke.
    path = Polyline(*points, tag == "polygon" ? FigureEnd::Closed : FigureEnd::Open, FigureBegin::Filled, rule);
  } else if (tag == "path") {
    const auto data = e.GetPathData("d");
    if (!data || data->IsEmpty()) return nullptr;
    path = data->CreatePathGeometry(rule)->Path();
  } else {
    return nullptr;
  }
  // Set for all branches, since PathData::Of is given no rule. The same element may be built with
  // fillRule for painting and with clipRule for clipping.
  path.fillMode = rule;
  if (!IsFinite(path)) return nullptr;
  return Wrap(std::move(path));
}

// "[defer] <align> [meet | slice]": where the viewBox sits in its viewport.
struct AspectRatio {
  bool none = false;
  bool slice = false;
  // The share of the spare room that goes before the box: 0 for Min, 0.5 for Mid, 1 for Max. The
  // defaults together mean "xMidYMid meet".
  float alignX = 0.5f;
  float alignY = 0.5f;
};

// Fills `parsed` while `ratio` keeps the defaults to return on an error, so that "xMinYMin crop"
// takes no effect at all instead of half of it.
AspectRatio ParseAspectRatio(std::string_view text) {
  AspectRatio ratio;
  std::vector<std::string_view> words;
  for (std::size_t i = 0; i < text.size();) {
    while (i < text.size() && IsWhitespace(text[i])) ++i;
    std::size_t j = i;
    while (j < text.size() && !IsWhitespace(text[j])) ++j;
    if (j > i) words.push_back(text.substr(i, j - i));
    i = j;
  }
  if (!words.empty() && words.front() == "defer") words.erase(words.begin());
  if (words.empty() || words.size() > 2) return ratio;
  const std::string_view align = words[0];
  const auto position = [](std::string_view p) {
    return p == "Min" ? 0.0f : p == "Mid" ? 0.5f : p == "Max" ? 1.0f : -1.0f;
  };
  AspectRatio parsed;
  if (align == "none") {
    parsed.none = true;
  } else if (align.size() == 8 && align[0] == 'x' && align[4] == 'Y') {
    // The eight characters split into x, three for the position, Y and three more: "xMinYMax"
    // gives 0 and 1. A word that is no position gives -1 and is refused below.
    parsed.alignX = position(align.substr(1, 3));
    parsed.alignY = position(align.substr(5, 3));
    if (parsed.alignX < 0 || parsed.alignY < 0) return ratio;
  } else {
    return ratio;
  }
  if (words.size() == 2) {
    if (words[1] != "meet" && words[1] != "slice") return ratio;
    parsed.slice = words[1] == "slice";
  }
  return parsed;
}

// An svg element's own viewport: placed at x, y (nested elements only) with its width and
// height, the viewBox fitted into it. Sets `inner` to what its children's percentages refer to.
// None when it draws nothing: a zero size or an empty viewBox.
std::optional<Matrix3x2> ViewportTransform(const SvgElement& svg, SizeF outer, bool nested,
                                           SizeF& inner) {
  // A missing, unparsable or negative size takes the whole outer viewport. Zero is kept, and the
  // test below then draws nothing.
  const auto size = [&](std::string_view name, Axis axis, float whole) {
    const auto value = LengthOf(svg, name, outer, axis);
    return value && *value >= 0 ? *value : whole;
  };
  const float width = size("width", Axis::X, outer.width);
  const float height = size("height", Axis::Y, outer.height);
  if (!(width > 0 && height > 0)) return std::nullopt;
  Matrix3x2 place;
  if (nested) {
    place = Matrix3x2::Translation(LengthOf(svg, "x", outer, Axis::X).value_or(0),
                                   LengthOf(svg, "y", outer, Axis::Y).value_or(0));
  }
  const auto text = svg.GetString("viewBox");
  const auto box = text ? ParseViewBox(*text) : std::nullopt;
  if (!box) {
    inner = {width, height};
    return place;
  }
  // ParseViewBox lets a zero size through, so the two cases part here: an empty box stops the
  // drawing, an invalid one was ignored above.
  if (!(box->width > 0 && box->height > 0)) return std::nullopt;
  inner = {box->width, box->height};
  const AspectRatio ratio = ParseAspectRatio(svg.GetString("preserveAspectRatio").value_or(""));
  double sx = double{width} / box->width, sy = double{height} / box->height;
  double tx = 0, ty = 0;
  // Take a 200 by 100 viewport and a 50 by 50 viewBox: sx is 4 and sy is 2. Meet uses 2, which
  // leaves 100 spare across, and Mid shifts the box by 50. Slice uses 4, and the spare height of
  // -100 shifts it by -50. With "none" both scales stay as they are and there is nothing to align.
  if (!ratio.none) {
    sx = sy = ratio.slice ? std::max(sx, sy) : std::min(sx, sy);
    tx = (width - box->width * sx) * ratio.alignX;
    ty = (height - box->height * sy) * ratio.alignY;
  }
  // The box's origin is taken off in scaled units, so that without an alignment shift the point
  // (box->x, box->y) lands on the viewport's corner.
  const Matrix3x2 fit{static_cast<float>(sx), 0, 0, static_cast<float>(sy),
                      static_cast<float>(tx - box->x * sx), static_cast<float>(ty - box->y * sy)};
  return fit * place;
}

// Pushes a layer for a clip or a group opacity, and pops it; a pop that fails while an
// exception already unwinds is dropped for that exception.
class LayerScope {
 public:
  // `clip` is in the user space that `toContext` maps; `gathered` counts the layers open that
  // gather drawing apart.
  LayerScope(DeviceContext& context, std::size_t& gathered, const Matrix3x2& toContext,
             const std::optional<std::vector<std::shared_ptr<const Geometry>>>& clip, float opacity)
      : context_(context), gathered_(gathered) {
    // With nothing pushed, Pop and the destructor do nothing either.
    if (!clip && opacity >= 1) return;
    // The outlines are in user space, so the transform has to be in place before the layer is
    // pushed. It stays set afterwards; DrawShape sets its own before it draws.
    context.Transform(toContext);
    if (clip) {
      // These pointers do not own the outlines; in both callers the clip outlives this scope.
      std::vector<const Geometry*> masks;
      for (const auto& outline : *clip) masks.push_back(outline.get());
      context.PushLayer(masks, opacity);
    } else {
      context.PushLayer(nullptr, opacity);
    }
    // Set only once PushLayer has returned. If it throws, the destructor does not run and the
    // count has not changed.
    pushed_ = true;
    // A single outline at full opacity does not count as gathering. DrawElement and DrawShape test
    // for the same cases before they open a scope, so the conditions must change together.
    gathers_ = opacity < 1 || (clip && clip->size() > 1);
    if (gathers_) ++gathered_;
  }
  ~LayerScope() {
    if (!pushed_) return;
    Close();
    try {
      context_.PopLayer();
    } catch (const GraphicsException&) {
    }
  }
  LayerScope(const LayerScope&) = delete;
  LayerScope& operator=(const LayerScope&) = delete;

  // The normal way out, where a failing PopLayer reaches the caller. Close clears pushed_ first,
  // so that a throw here does not make the destructor pop a second time.
  void Pop() {
    if (!pushed_) return;
    Close();
    context_.PopLayer();
  }

 private:
  void Close() {
    pushed_ = false;
    if (gathers_) --gathered_;
  }

  DeviceContext& context_;
  std::size_t& gathered_;
  bool pushed_ = false;
  bool gathers_ = false;
};

}  // namespace

// base_ is the outermost matrix of the whole drawing and the one put back at the end. The context
// and the document are held by reference and must outlive the renderer.
Renderer::Renderer(DeviceContext& context, const SvgDocument& document)
    : context_(context), document_(document), base_(context.Transform()) {}

// When Draw throws, the open scopes have popped their layers before this restores the transform.
Renderer::~Renderer() { context_.Transform(base_); }

void Renderer::Draw() {
  // Depth 0 also tells ViewportTransform that an svg is the outermost one, whose x and y do not
  // count.
  DrawElement(*document_.Root(), Frame{base_, document_.ViewportSize(), Style{}}, 0);
}

void Renderer::DrawElement(const SvgElement& element, const Frame& parent, std::size_t depth) {
  const std::string& tag = element.TagName();
  const bool container = IsContainer(tag);
  // An element at the depth limit still draws; one level further down the whole subtree is
  // skipped, which bounds the recursion.
  if (depth > SvgLimits::Depth || (!container && !IsShape(tag))) return;
  Frame frame{parent.toContext, parent.viewport, Cascade(parent.style, element), parent.foldedOpacity};
  // Both of these hide the whole subtree. Visibility is left to DrawShape, since a child may turn
  // itself visible again inside a hidden group.
  if (!frame.style.displayed || !(frame.style.opacity > 0)) return;
  // The element's transform gives the user space that its clip path uses too.
  frame.toContext = element.GetMatrix("transform").value_or(Matrix3x2::Identity()) * parent.toContext;
  // Products of finite matrices can still overflow.
  if (!frame.toContext.IsFinite()) return;
  const Clip clip = ClipOf(frame);
  // An unset clip means no clipping, while an empty list means that the clip path lets nothing
  // show.
  if (clip && clip->empty()) return;
  // Kept before the svg branch changes frame.toContext: the clip outlines lie outside the
  // element's own viewBox mapping.
  const Matrix3x2 userSpace = frame.toContext;
  if (!container) {
    DrawShape(element, frame, clip);
    return;
  }
  if (tag == "svg") {
    // Comes after ClipOf, which still needs the parent's viewport; this call replaces it with the
    // one for the children.
    const auto placed = ViewportTransform(element, parent.viewport, depth > 0, frame.viewport);
    if (!placed) return;
    frame.toContext = *placed * frame.toContext;
    if (!frame.toContext.IsFinite()) return;
  }
  float opacity = frame.style.opacity;
  // At the limit no further gathering layer may open. A union of several outlines cannot do
  // without one, so that subtree is not drawn. Opacity alone is multiplied into the paints below
  // instead: 0.5 inside 0.5 becomes 0.25, and overlapping children then show through one another.
  if ((opacity < 1 || (clip && clip->size() > 1)) && gathered_ >= SvgLimits::GatheredLayers) {
    if (clip && clip->size() > 1) return;
    frame.foldedOpacity *= opacity;
    opacity = 1;
  }
  LayerScope layer(context_, gathered_, userSpace, clip, opacity);
  for (const auto& child : element.Children()) DrawElement(*child, frame, depth + 1);
  layer.Pop();
}

void Renderer::DrawShape(const SvgElement& element, const Frame& frame, const Clip& clip) {
  const Style& s = frame.style;
  if (!s.visible) return;
  const auto geometry = ShapeOf(element, frame.viewport, s.fillRule);
  if (!geometry) return;
  std::optional<ColorF> fill;
  // A line is not filled, so it does not need the shared layer either: its opacity goes straight
  // into the stroke.
  if (element.TagName() != "line") fill = s.ColorOf(s.fill, s.fillOpacity);
  const float width = Resolve(s.strokeWidth, frame.viewport);
  std::optional<ColorF> stroke;
  if (width > 0 && std::isfinite(width)) stroke = s.ColorOf(s.stroke, s.strokeOpacity);
  // Transparent paints go before `group` is decided, so that a stroke-opacity of 0 does not cost a
  // layer.
  if (fill && !(fill->a > 0)) fill.reset();
  if (stroke && !(stroke->a > 0)) stroke.reset();
  if (!fill && !stroke) return;
  // One paint takes the element's opacity itself; fill and stroke together share a layer, so
  // that the stroke does not show the fill through it.
  const bool group = s.opacity < 1 && fill && stroke && gathered_ < SvgLimits::GatheredLayers;
  // Tested apart from `group`, because a union of outlines gathers whatever the opacity is.
  if (clip && clip->size() > 1 && gathered_ >= SvgLimits::GatheredLayers) return;
  // With only a fill of alpha 0.8 and an opacity of 0.5, the paint gets 0.4. In a group the paint
  // keeps 0.8 and the layer brings in the 0.5, so the opacity counts once either way.
  const float folded = frame.foldedOpacity * (group ? 1 : s.opacity);
  if (fill) fill->a *= folded;
  if (stroke) stroke->a *= folded;
  LayerScope layer(context_, gathered_, frame.toContext, clip, group ? s.opacity : 1);
  // Needed even after the scope, which sets the transform only when it pushes a layer.
  context_.Transform(frame.toContext);
  if (fill) context_.FillGeometry(*geometry, *SolidColorBrush::Create(*fill));
  if (stroke) {
    const auto style = StrokeStyle::Create({s.lineCap, s.lineCap, s.lineCap, s.lineJoin, s.miterLimit});
    context_.DrawGeometry(*geometry, *SolidColorBrush::Create(*stroke), width, style.get());
  }
  layer.Pop();
}

// Only direct shape children of the clipPath count. A clip-path property on the clipPath or its
// children is not followed, so a clip path that refers to itself cannot recurse.
Renderer::Clip Renderer::ClipOf(const Frame& frame) {
  if (frame.style.clipPath.empty()) return std::nullopt;
  const SvgElement* clipPath = ElementById(frame.style.clipPath);
  // A reference to anything but a clip path is ignored, as if there were none.
  if (!clipPath || clipPath->TagName() != "clipPath") return std::nullopt;
  const Style clipStyle = Cascade(Style{}, *clipPath);
  const Matrix3x2 placed = clipPath->GetMatrix("transform").value_or(Matrix3x2::Identity());
  std::vector<std::shared_ptr<const Geometry>> outlines;
  for (const auto& child : clipPath->Children()) {
    if (!IsShape(child->TagName())) continue;
    const Style style = Cascade(clipStyle, *child);
    if (!style.displayed || !style.visible) continue;
    const auto shape = ShapeOf(*child, frame.viewport, style.clipRule);
    if (!shape) continue;
    // The child's own transform applies first, then the clipPath's.
    const Matrix3x2 m = child->GetMatrix("transform").value_or(Matrix3x2::Identity()) * placed;
    PathData outline = shape->Path().Transformed(m);
    // The transform can overflow points that were finite; dropping one outline leaves the others
    // in force.
    if (!IsFinite(outline)) continue;
    outlines.push_back(Wrap(std::move(outline)));
  }
  return outlines;
}

// The first lookup walks the whole document and builds the index; later ones only search it. Keys
// are string views and values plain pointers, so the document must not change while the renderer
// lives.
const SvgElement* Renderer::ElementById(std::string_view id) {
  if (!ids_) {
    ids_.emplace();
    // An explicit stack, as this walk is not held to SvgLimits::Depth the way DrawElement is.
    std::vector<const SvgElement*> stack{document_.Root().get()};
    while (!stack.empty()) {
      const SvgElement* e = stack.back();
      stack.pop_back();
      for (const auto& [name, value] : e->Attributes()) {
        // emplace keeps an entry that is already there, so of two elements with the same id the
        // first in document order wins.
        if (name == "id") ids_->emplace(value, e);
      }
      // Pushed last to first, so that the children come off the stack in document order.
      for (auto it = e->Children().rbegin(); it != e->Children().rend(); ++it) stack.push_back(it->get());
    }
  }
  const auto it = ids_->find(id);
  return it == ids_->end() ? nullptr : it->second;
}

}  // namespace Platform::Graphics::detail::svg
