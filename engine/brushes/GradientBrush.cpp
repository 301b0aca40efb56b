/*
 * Clears the layer, then fills a box centred in it with a linear gradient through three opaque
 * colours. Draw reads the record afresh each time: LineFor turns the box size and angle into a
 * start and an end point, and Draw shifts both from box to layer coordinates before building the
 * brush. The completion runs once the fill has ended, or right after the clear when the sizes rule
 * a fill out; an exception leaves it uncalled.
 */
#include "engine/brushes/GradientBrush.h"

#include <array>
#include <cmath>
#include <functional>

#include "engine/core/DrawingContext.h"
#include "engine/core/EngineException.h"
#include "platform/graphics/GradientStopCollection.h"
#include "platform/graphics/GraphicsException.h"
#include "platform/graphics/LinearGradientBrush.h"
#include "platform/graphics/RectangleGeometry.h"
#include "platform/runtime/Exceptions.h"

namespace Inkora {

using namespace Platform::Graphics;

namespace {

// The gradient's own value of π, in both conversions.
constexpr double Pi = 3.14159265;

PointF At(double x, double y) { return {static_cast<float>(x), static_cast<float>(y)}; }

// Drops the colour's alpha byte, so the box is filled without transparency.
ColorF OpaqueOf(Color c) { return {c.R / 255.0f, c.G / 255.0f, c.B / 255.0f, 1}; }

}  // namespace

GradientBrush::GradientBrush(std::shared_ptr<GradientBrushInfo> info) : info_(std::move(info)) {
  if (!info_) throw Platform::Runtime::ArgumentNullException("info");
}

// d is the angle of the box's diagonal in degrees, so the ranges choose the edge the start lies
// on: top, left, bottom, and right for the rest. The end mirrors the start through the centre. In
// a 100 × 100 box d is about 45: angle 90 runs from (50, 0) to (50, 100), angle 0 from (100, 50)
// to (0, 50).
GradientBrush::Line GradientBrush::LineFor(double bw, double bh, float angle) {
  const double a = angle;
  const double d = std::atan(bh / bw) * 180 / Pi;
  const double t = std::tan(a * Pi / 180);
  if (d <= a && a < 180 - d) return {At(bw / 2 + bh / (2 * t), 0), At(bw / 2 - bh / (2 * t), bh)};
  if (180 - d <= a && a < 180 + d) return {At(0, bh / 2 + bw * t / 2), At(bw, bh / 2 - bw * t / 2)};
  if (180 + d <= a && a < 360 - d) return {At(bw / 2 - bh / (2 * t), bh), At(bw / 2 + bh / (2 * t), 0)};
  return {At(bw, bh / 2 - bw * t / 2), At(0, bh / 2 + bw * t / 2)};
}

void GradientBrush::Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) {
  ThrowIfDisposed();
  if (!completion) throw std::bad_function_call();
  const GradientBrushInfo& info = *info_;
  auto& device = context->Device();
  // The clear has its own BeginDraw and EndDraw, so it also holds when the size check below
  // returns early.
  device.BeginDraw();
  device.Clear();
  device.EndDraw();
  const double bw = info.m_width(), bh = info.m_height(), lw = info.m_imageWidth(), lh = info.m_imageHeight();
  // A box without area has no gradient line (the formula would divide by zero): nothing to fill.
  if (!(std::isfinite(bw) && std::isfinite(bh) && bw != 0 && bh != 0 && std::isfinite(lw) && std::isfinite(lh))) {
    completion();
    return;
  }
  const Line line = LineFor(bw, bh, info.m_angle());
  const std::array<GradientStop, 3> stops{GradientStop{0, OpaqueOf(info.m_firstColor())},
                                          GradientStop{info.m_gradientStop(), OpaqueOf(info.m_middleColor())},
                                          GradientStop{1, OpaqueOf(info.m_secondColor())}};
  std::shared_ptr<GradientStopCollection> collection;
  try {
    collection = GradientStopCollection::Create(stops, ExtendMode::Clamp);
  } catch (const GraphicsException& e) {
    throw EngineException(e.Code(), "Gradient collection creation failed");
  }
  // Half the spare room on each side: a layer 200 wide with a box 100 wide gives ox = 50 and a box
  // from 50 to 150. A box larger than the layer gives a negative offset and reaches past its
  // edges.
  const double ox = (lw - bw) * 0.5, oy = (lh - bh) * 0.5;
  std::shared_ptr<LinearGradientBrush> gradient;
  try {
    gradient = LinearGradientBrush::Create(
        {At(line.start.x + ox, line.start.y + oy), At(line.end.x + ox, line.end.y + oy)}, collection);
  } catch (const GraphicsException& e) {
    throw EngineException(e.Code(), "Linear gradient brush creation failed");
  }
  const auto box = RectangleGeometry::Create(
      {static_cast<float>(ox), static_cast<float>(oy), static_cast<float>(lw - ox), static_cast<float>(lh - oy)});
  device.BeginDraw();
  device.FillGeometry(*box, *gradient);
  device.EndDraw();
  completion();
}

void GradientBrush::Teardown() {
  info_.reset();
  Brush::Teardown();
}

}  // namespace Inkora
