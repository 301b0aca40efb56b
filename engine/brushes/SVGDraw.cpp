/*
 * Turns a bean's shapes into platform geometries, brushes and stroke styles, then strokes and
 * fills them in the bean's order. Draw rebuilds the prepared list through Prepare when the bean or
 * its content version changes, and otherwise reuses it under whatever transform is set. While
 * drawing it also widens painted_, a cautious pixel area that the caller reads afterwards to know
 * what may have been touched.
 */
#include "engine/brushes/SVGDraw.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/graphics/GradientStopCollection.h"
#include "platform/graphics/GraphicsException.h"
#include "platform/graphics/LinearGradientBrush.h"
#include "platform/graphics/RadialGradientBrush.h"
#include "platform/graphics/SolidColorBrush.h"
#include "platform/graphics/detail/Rects.h"

namespace Inkora {

using namespace Platform::Graphics;

namespace {

// The R, G, B bytes of 0xAARRGGBB; the alpha byte is never used.
ColorF ColorOf(std::int32_t argb, float alpha) {
  // Each byte is shifted down and divided by 255: 0xFF336699 gives 51, 102 and 153, so 0.2, 0.4
  // and 0.6.
  const auto bits = static_cast<std::uint32_t>(argb);
  return {static_cast<float>((bits >> 16) & 0xFF) / 255, static_cast<float>((bits >> 8) & 0xFF) / 255,
          static_cast<float>(bits & 0xFF) / 255, alpha};
}

float FillAlpha(const SVGNodeBean& node) {
  // An opacity of 51 gives 0.2; values below 0 or above 255 are held at the ends.
  return std::clamp(static_cast<float>(node.Opacity()) / 255, 0.0f, 1.0f);
}

std::optional<CapStyle> CapOf(std::int32_t value) {
  switch (value) {
    case 0: return CapStyle::Flat;
    case 1: return CapStyle::Square;
    case 2: return CapStyle::Round;
    case 3: return CapStyle::Triangle;
    default: return std::nullopt;
  }
}

std::optional<LineJoin> JoinOf(std::int32_t value) {
  switch (value) {
    case 0: return LineJoin::Miter;
    case 1: return LineJoin::Bevel;
    case 2: return LineJoin::Round;
    case 3: return LineJoin::MiterOrBevel;
    default: return std::nullopt;
  }
}

bool Finite(std::initializer_list<float> values) {
  return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

std::shared_ptr<Platform::Graphics::Brush> MakeGradient(const SVGGradient& gradient, float alpha) {
  const std::int32_t type = gradient.GradientType();
  if (type != SVGGradient::Linear && type != SVGGradient::Radial) return nullptr;
  const PointF start{gradient.StartX(), gradient.StartY()}, end{gradient.EndX(), gradient.EndY()};
  const float radius = gradient.Radius();
  // The radius matters only to a radial gradient, so a linear one with a radius that is not finite
  // is still used.
  if (!Finite({start.x, start.y, end.x, end.y}) || (type == SVGGradient::Radial && !std::isfinite(radius))) {
    return nullptr;
  }
  std::vector<GradientStop> stops;
  for (const auto& [offset, color] : gradient.Stops()) {
    // The map runs by ascending offset, so stopping here keeps the lowest offsets.
    if (stops.size() == SVGDraw::MaximumStops) break;
    stops.push_back({offset, ColorOf(color, alpha)});
  }
  if (stops.empty()) return nullptr;
  const auto collection = GradientStopCollection::Create(stops, ExtendMode::Clamp);
  std::shared_ptr<Platform::Graphics::Brush> brush;
  if (type == SVGGradient::Linear) {
    brush = LinearGradientBrush::Create({start, end}, collection);
  } else {
    brush = RadialGradientBrush::Create({start, end, radius, radius}, collection);
  }
  const auto& elements = gradient.TransformElements();
  // Only the first six elements are read; further ones have no effect.
  if (elements.size() >= 6) {
    const Matrix3x2 transform{elements[0], elements[1], elements[2], elements[3], elements[4], elements[5]};
    if (!transform.IsFinite()) return nullptr;
    brush->Transform(transform);
  }
  return brush;
}

}  // namespace

// Walks the commands with one flag, `open`, which keeps the sink's calls paired: each BeginFigure
// gets exactly one EndFigure, and segments are added only between the two. A null result means
// that a coordinate was not finite, and the half-built path is dropped.
std::shared_ptr<PathGeometry> SVGDraw::BuildPath(std::span<const SVGPathCommand> commands) {
  auto path = PathGeometry::Create();
  auto sink = path->Open();
  sink->SetFillMode(FillMode::Alternate);
  bool open = false;
  for (const auto& command : commands) {
    const float x = command.x, y = command.y, x1 = command.x1, y1 = command.y1;
    switch (command.command) {
      case SVGPathCommand::BeginFigure:
        if (!Finite({x, y})) return nullptr;
        // A new figure may start before the last one was ended, so that one is ended open first.
        if (open) sink->EndFigure(FigureEnd::Open);
        sink->BeginFigure({x, y}, FigureBegin::Filled);
        open = true;
        break;
      case SVGPathCommand::Line:
        // Leaving before the finite test means that a stray command with a bad coordinate does not
        // spoil the whole shape.
        if (!open) break;
        if (!Finite({x, y})) return nullptr;
        sink->AddLine({x, y});
        break;
      case SVGPathCommand::Cubic: {
        if (!open) break;
        const float x2 = command.x2, y2 = command.y2;
        if (!Finite({x, y, x1, y1, x2, y2})) return nullptr;
        // The points go in as stored: (x, y), (x1, y1), then (x2, y2).
        sink->AddBezier({{x, y}, {x1, y1}, {x2, y2}});
        break;
      }
      case SVGPathCommand::Quadratic:
        if (!open) break;
        if (!Finite({x, y, x1, y1})) return nullptr;
        sink->AddQuadraticBezier({{x, y}, {x1, y1}});
        break;
      case SVGPathCommand::EndClosed:
      case SVGPathCommand::EndOpen:
        if (!open) break;
        sink->EndFigure(command.command == SVGPathCommand::EndClosed ? FigureEnd::Closed : FigureEnd::Open);
        open = false;
        break;
      default:
        break;
    }
  }
  if (open) sink->EndFigure(FigureEnd::Open);
  sink->Close();
  return path;
}

std::shared_ptr<Platform::Graphics::Brush> SVGDraw::MakeFill(const SVGBean& bean, const SVGNodeBean& node) {
  const float alpha = FillAlpha(node);
  const std::string id = node.GradientID();
  // The solid fill marker is tested before the lookup, so a gradient stored under that same id is
  // not used.
  if (id == SVGNodeBean::SolidFill) return SolidColorBrush::Create(ColorOf(node.FillColor(), alpha));
  const auto gradient = bean.GetGradientWithID(id);
  if (!gradient) return nullptr;
  try {
    return MakeGradient(*gradient, alpha);
  } catch (const GraphicsException&) {
    return nullptr;  // a gradient the platform cannot paint leaves the shape unfilled
  }
}

std::optional<SVGDraw::Shape> SVGDraw::Prepare(const SVGBean& bean, const SVGNodeBean& node) {
  const auto cap = CapOf(node.StrokeCapStyle());
  const auto join = JoinOf(node.StrokeJoinStyle());
  // An unknown cap or join ends the work before any platform object is made.
  if (!cap || !join) return std::nullopt;
  Shape shape;
  shape.geometry = BuildPath(node.Commands());
  if (!shape.geometry) return std::nullopt;
  shape.strokeBrush = SolidColorBrush::Create(ColorOf(node.StrokeColor(), 1));
  StrokeStyleProperties style;
  style.startCap = style.endCap = style.dashCap = *cap;
  style.lineJoin = *join;
  // The reach computed in Draw counts on this limit of 10; change the two together.
  style.miterLimit = 10;
  shape.strokeStyle = StrokeStyle::Create(style);
  shape.strokeWidth = node.StrokeWidth();
  shape.fillBrush = MakeFill(bean, node);
  return shape;
}

void SVGDraw::Draw(DeviceContext& device, const SVGBean& bean) {
  const std::uint64_t version = bean.ContentVersion();
  if (shapesBean_ != &bean || shapesVersion_ != version) {
    shapes_.clear();
    // If Prepare throws part way, the null bean pointer keeps the next Draw from taking the short
    // list for a complete one.
    shapesBean_ = nullptr;
    // A skipped shape still gets an empty entry, so the list stays in step with the bean's nodes.
    for (const auto& node : bean.Nodes()) shapes_.push_back(Prepare(bean, *node));
    shapesBean_ = &bean;
    shapesVersion_ = version;
  }
  // Maps shape units to pixels: a scale of 2 at 192 DPI gives 4, and so a stretch of 4.
  const Matrix3x2 toPixels = device.Transform() * Matrix3x2::Scale(device.DpiX() / 96, device.DpiY() / 96);
  // How far a unit of the shape's space can reach in pixels.
  const float stretch = std::max(std::abs(toPixels.m11) + std::abs(toPixels.m21),
                                 std::abs(toPixels.m12) + std::abs(toPixels.m22));
  for (const auto& shape : shapes_) {
    if (!shape) continue;
    // The outline straddles the path, so an opaque fill drawn after it hides the inner half.
    device.DrawGeometry(*shape->geometry, *shape->strokeBrush, shape->strokeWidth, shape->strokeStyle.get());
    if (shape->fillBrush) device.FillGeometry(*shape->geometry, *shape->fillBrush);
    const RectF bounds = shape->geometry->Bounds(toPixels);
    if (!std::isfinite(bounds.left) || !std::isfinite(bounds.right) || !std::isfinite(bounds.top) ||
        !std::isfinite(bounds.bottom)) {
      // Bounds that are not finite say nothing about the area, so it becomes practically
      // everything. The halved limits keep right minus left at 2147483647, which still fits in 32
      // bits.
      painted_ = {std::numeric_limits<std::int32_t>::min() / 2, std::numeric_limits<std::int32_t>::min() / 2,
                  std::numeric_limits<std::int32_t>::max() / 2, std::numeric_limits<std::int32_t>::max() / 2};
      continue;
    }
    // A miter reaches at most miter limit × half the width past its corner; square caps less.
    const float width = shape->strokeWidth;
    // Ten times half the width is 5 widths: a width of 2 at a stretch of 4 reaches 40 pixels. A
    // width that is not finite or not positive adds nothing.
    const double reach = std::isfinite(width) && width > 0 ? 5.0 * width * stretch : 0.0;
    // Rounding goes outward with two pixels to spare: left 10.3 with reach 40 gives floor(-29.7) -
    // 2 = -32. ClampToInt comes last because the double may lie outside the integer range.
    const RectI covered{detail::ClampToInt(std::floor(bounds.left - reach) - 2),
                        detail::ClampToInt(std::floor(bounds.top - reach) - 2),
                        detail::ClampToInt(std::ceil(bounds.right + reach) + 2),
                        detail::ClampToInt(std::ceil(bounds.bottom + reach) + 2)};
    painted_ = detail::Union(painted_, covered);
  }
}

// Clearing the bean pointer forces the next Draw to prepare every shape again, and the touched
// area is forgotten too.
void SVGDraw::ReleaseResources() {
  shapes_.clear();
  shapesBean_ = nullptr;
  shapesVersion_ = 0;
  painted_ = {};
}

}  // namespace Inkora
