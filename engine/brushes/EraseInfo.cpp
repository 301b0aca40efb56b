/*
 * Turns the eraser record's touches into a path in mask pixels and draws it into the mask. The
 * factory functions return closures that share the record, so each call reads its current touches,
 * opacity and bitmap. The renderers draw on the record's own device context and ignore the one
 * passed in.
 */
#include "engine/brushes/EraseInfo.h"

#include <cmath>

#include "platform/graphics/SolidColorBrush.h"

namespace Inkora {

using namespace Platform::Graphics;

PointF EraseInfo::Map(PointF point) const {
  return {point.x / (xScale * scale) + 2 * margin, point.y / (yScale * scale) + 2 * margin};
}

// Width 20 with margin 5 gives 16; two zeros give NaN, which comes back as 0.
float EraseInfo::MaskStrokeWidth() const {
  const float width = strokeWidth * strokeWidth / (margin + strokeWidth);
  return std::isfinite(width) && width > 0 ? width : 0;
}

// Seven touches give 3 cubics; six give 2 and leave the sixth out. The guard also keeps touches -
// 1 from wrapping at 0.
std::size_t TouchPathSegments(std::size_t touches) { return touches >= 3 ? (touches - 1) / 2 : 0; }

// Segment k reads points 2k to 2k + 2, so last must not exceed TouchPathSegments(points.size()).
std::shared_ptr<PathGeometry> TouchPath(std::span<const PointF> points, std::size_t first, std::size_t last) {
  auto path = PathGeometry::Create();
  auto sink = path->Open();
  bool open = false;
  for (std::size_t k = first; k < last; ++k) {
    const std::size_t i = 2 * k;
    if (!open) sink->BeginFigure(points[i], FigureBegin::Filled);
    open = true;
    sink->AddBezier({points[i], points[i + 1], points[i + 2]});
  }
  if (open) sink->EndFigure(FigureEnd::Open);
  sink->Close();
  return path;
}

std::shared_ptr<PathGeometry> TouchPath(std::span<const PointF> points) {
  if (points.empty()) return TouchPath(points, 0, 0);
  if (points.size() < 3) {
    // A figure of one point, as the whole-stroke path begins.
    auto path = PathGeometry::Create();
    auto sink = path->Open();
    sink->BeginFigure(points[0], FigureBegin::Filled);
    sink->EndFigure(FigureEnd::Open);
    sink->Close();
    return path;
  }
  return TouchPath(points, 0, TouchPathSegments(points.size()));
}

DrawingBase::GeometryFunction TouchPathGeometry(std::shared_ptr<EraseInfo> info) {
  return [info](DrawingContext&) -> std::shared_ptr<Geometry> {
    const auto touches = info->touches;
    std::vector<PointF> points;
    points.reserve(touches.size());
    for (const auto& touch : touches) points.push_back(info->Map(touch->Point()));
    auto path = TouchPath(points);
    // Calling this changes the record: once the path is built, six touches a to f become e, f, f,
    // enough for one cubic from e to f. A second call therefore gives only that piece.
    if (info->touches.size() > 5) {
      const auto last = info->touches.back();
      info->touches = {info->touches[info->touches.size() - 2], last, last};
    }
    return path;
  };
}

DrawingBase::Renderer StrokeIntoMask(std::shared_ptr<EraseInfo> info) {
  return [info](DeviceContext&, const Geometry& geometry) {
    auto& device = *info->deviceContext;
    info->strokeBrush->Opacity(info->opacity);
    device.Target(info->maskBitmap);
    device.BeginDraw();
    device.Clear();
    const float width = info->MaskStrokeWidth();
    // With no width the mask stays cleared.
    if (width > 0) device.DrawGeometry(geometry, *info->strokeBrush, width, info->strokeStyle.get());
    device.EndDraw();
  };
}

DrawingBase::Renderer FillIntoMask(std::shared_ptr<EraseInfo> info) {
  return [info](DeviceContext&, const Geometry& geometry) {
    auto& device = *info->deviceContext;
    const auto brush = SolidColorBrush::Create({0, 0, 0, info->opacity});
    device.Target(info->maskBitmap);
    device.BeginDraw();
    device.FillGeometry(geometry, *brush);
    device.EndDraw();
  };
}

}  // namespace Inkora
