/*
 * Builds a cell's outline as an SVG document and draws the cell's photo through it. CreateSvgPath
 * or CreateSvgPoints has to run before Draw has anything to show; each stores a new document in
 * the shared record, so the later call wins. Draw then hands the record's document, mask, photo
 * and placement to DrawShapedPhoto.
 */
#include "engine/brushes/CollageEffectBrush.h"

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
// The fill colour the cell's shape is given: (255, 0, 0, 255), clamped to opaque red.
constexpr ColorF ShapeRed{255, 0, 0, 255};
}  // namespace

CollageEffectBrush::CollageEffectBrush(std::shared_ptr<CollageBrushInfo> brushInfo) : info_(std::move(brushInfo)) {
  if (!info_) throw Platform::Runtime::ArgumentNullException("brushInfo");
}

void CollageEffectBrush::CreateSvgPath(const std::shared_ptr<DrawingContext>&) {
  ThrowIfDisposed();
  auto document = SvgDocument::Create({500, 500});
  auto path = document->Root()->CreateChild("path");
  path->SetColor("fill", ShapeRed);
  // The path data is read once here, so a later change of SvgPath shows after another call of this
  // method.
  path->SetString("d", info_->SvgPath());
  info_->Document(std::move(document));
}

void CollageEffectBrush::CreateSvgPoints(const std::shared_ptr<DrawingContext>&) {
  ThrowIfDisposed();
  auto document = SvgDocument::Create({500, 500});
  auto polygon = document->Root()->CreateChild("polygon");
  std::vector<PointF> points;
  // The points are copied, so touches added later do not move the polygon until this is called
  // again.
  for (const auto& touch : Touches()) points.push_back(touch->Point());
  // A polygon of one point encloses no area, so without touches the shape fills nothing.
  if (points.empty()) points.push_back({0, 0});
  polygon->SetColor("fill", ShapeRed);
  polygon->SetPoints("points", points);
  info_->Document(std::move(document));
}

void CollageEffectBrush::Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) {
  ThrowIfDisposed();
  if (!completion) throw std::bad_function_call();
  if (!info_ || info_->IsDisposed() || !info_->Document() || !info_->XuImage()) {
    completion();
    return;
  }
  // The callback holds the layer weakly, so a pending load does not keep it alive; if the layer
  // still exists, it is asked to draw again, and that draw can then find the photo ready.
  const bool ready = info_->PhotoReady(context, [weak = std::weak_ptr<Layer>(Parent())] {
    if (auto layer = weak.lock()) layer->IsDrawNeeded(true);
  });
  if (!ready) return;
  DrawShapedPhoto(*context, context->Device(), info_->DrawnShape(), info_->Document(), info_->MaskBitmap(),
                  info_->PhotoBitmap(), info_->Placement());
  completion();
}

void CollageEffectBrush::DXDispose() { ThrowIfDisposed(); }

void CollageEffectBrush::Teardown() {
  info_.reset();
  Brush::Teardown();
}

}  // namespace Inkora
