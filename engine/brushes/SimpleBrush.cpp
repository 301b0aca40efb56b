#include "engine/brushes/SimpleBrush.h"

#include <array>

#include "engine/core/DrawingContext.h"
#include "engine/core/detail/ColorOf.h"
#include "platform/graphics/PathGeometry.h"
#include "platform/graphics/SolidColorBrush.h"

namespace Inkora {

using namespace Platform::Graphics;

SimpleBrush::SimpleBrush() { BrushDrawMode(0); }

void SimpleBrush::SetProperties(float size, Platform::Graphics::Color color, float spacing) {
  SetSize(size);
  SetColor(color);
  SetSpacing(spacing);
}

void SimpleBrush::SetSize(float size) {
  ThrowIfDisposed();
  size_ = size;
}

void SimpleBrush::SetColor(Platform::Graphics::Color color) {
  ThrowIfDisposed();
  color_ = detail::ColorOf(color);
}

void SimpleBrush::SetSpacing(float spacing) {
  ThrowIfDisposed();
  // The dash pattern is made from the spacing: a new one is made at the next draw.
  if (spacing != spacing_) style_.reset();
  spacing_ = spacing;
}

std::int32_t SimpleBrush::BrushDrawMode() const {
  ThrowIfDisposed();
  return drawMode_;
}

void SimpleBrush::BrushDrawMode(std::int32_t value) {
  ThrowIfDisposed();
  drawMode_ = value;
}

void SimpleBrush::Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) {
  ThrowIfDisposed();
  if (!completion) throw std::bad_function_call();
  if (!style_) {
    StrokeStyleProperties properties;
    properties.startCap = properties.endCap = properties.dashCap = CapStyle::Round;
    properties.lineJoin = LineJoin::Round;
    properties.miterLimit = 1;  // unused with round joins; the platform needs at least 1
    properties.dashStyle = DashStyle::Custom;
    // A spacing that is negative or not a number gives no gap: the dots then form a line.
    const float gap = spacing_ / 70 > 0 ? spacing_ / 70 : 0;
    const std::array<float, 2> dashes{0, gap};
    style_ = Platform::Graphics::StrokeStyle::Create(properties, dashes);
  }
  const auto& touches = Touches();
  if (!touches.empty() && drawMode_ == 0) {
    auto& device = context->Device();
    auto path = PathGeometry::Create();
    auto sink = path->Open();
    sink->BeginFigure(touches.front()->Point(), FigureBegin::Filled);
    for (const auto& touch : touches) sink->AddLine(touch->Point());
    sink->EndFigure(FigureEnd::Open);
    sink->Close();
    const auto paint = SolidColorBrush::Create(color_);
    device.BeginDraw();
    device.DrawGeometry(*path, *paint, size_, style_.get());
    device.EndDraw();
  }
  completion();
}

void SimpleBrush::Teardown() {
  style_.reset();
  Brush::Teardown();
}

}  // namespace Inkora
