/*
 * Builds a white frame shape and draws a photo through it. SetUpBrush stores the frame in the
 * shared record, and Draw takes frame, photo, shape bitmap and placement back from that record, so
 * a frame must be there before anything shows. A photo that is still loading ends the draw early,
 * and its arrival asks the layer for another.
 */
#include "engine/brushes/TemplateBrush.h"

#include <functional>
#include <vector>

#include "engine/brushes/ShapedPhoto.h"
#include "engine/core/DrawingContext.h"
#include "engine/core/Layer.h"
#include "engine/core/XUImage.h"
#include "platform/graphics/SvgElement.h"
#include "platform/runtime/Exceptions.h"

namespace Inkora {

using namespace Platform::Graphics;

namespace {
// The frame's fill: all four components 255, clamped to opaque white.
constexpr ColorF FrameWhite{255, 255, 255, 255};
}  // namespace

TemplateBrush::TemplateBrush(std::shared_ptr<TemplateBrushInfo> info) : info_(std::move(info)) {
  // Tests the member because the parameter has already been moved from.
  if (!info_) throw Platform::Runtime::ArgumentNullException("info");
}

void TemplateBrush::SetUpBrush(const std::shared_ptr<DrawingContext>&) {
  ThrowIfDisposed();
  auto frame = SvgDocument::Create({500, 500});
  const auto& root = frame->Root();
  if (info_->IsNeedToRotate()) {
    auto polygon = root->CreateChild("polygon");
    polygon->SetColor("fill", FrameWhite);
    std::vector<PointF> points;
    for (const auto& touch : Touches()) points.push_back(touch->Point());
    // The polygon gets at least one point, even without touches.
    if (points.empty()) points.push_back({0, 0});
    polygon->SetPoints("points", points);
  } else {
    auto rect = root->CreateChild("rect");
    rect->SetFloat("height", info_->height());
    rect->SetFloat("width", info_->width());
    rect->SetFloat("rx", info_->radius());
    rect->SetFloat("ry", info_->radius());
    rect->SetColor("fill", FrameWhite);
    rect->SetMatrix("transform", Matrix3x2::Translation(info_->svgTranslationX(), info_->svgTranslationY()));
  }
  info_->Frame(std::move(frame));
}

void TemplateBrush::Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) {
  ThrowIfDisposed();
  // An empty callback is refused before any drawing, rather than failing at the call after it.
  if (!completion) throw std::bad_function_call();
  if (!info_ || info_->IsDisposed() || !info_->Frame() || !info_->XuImage()) {
    completion();
    return;
  }
  // The weak pointer lets the layer go away while the photo loads; the callback then does nothing.
  const bool ready = info_->PhotoReady(context, [weak = std::weak_ptr<Layer>(Parent())] {
    if (auto layer = weak.lock()) layer->IsDrawNeeded(true);
  });
  if (!ready) return;
  DrawShapedPhoto(*context, context->Device(), info_->DrawnShape(), info_->Frame(), info_->ShapeBitmap(),
                  info_->PhotoBitmap(), info_->Placement());
  completion();
}

void TemplateBrush::Teardown() {
  // Drops this brush's share only; the record lives on while others hold it.
  info_.reset();
  Brush::Teardown();
}

}  // namespace Inkora
