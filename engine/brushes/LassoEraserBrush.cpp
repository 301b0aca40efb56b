/*
 * Erases what a drawn outline encloses by filling it into a mask and redrawing the layer's picture
 * through that mask. The first draw with touches builds the mask, the record and the pipeline in
 * Prepare. Later draws only refresh the touches and opacity in that record, which the geometry and
 * fill stages were both given.
 */
#include "engine/brushes/LassoEraserBrush.h"

#include <cmath>

#include "engine/core/DrawingContext.h"
#include "engine/core/Layer.h"
#include "engine/core/XUImage.h"
#include "platform/runtime/Exceptions.h"

namespace Inkora {

using namespace Platform::Graphics;

LassoEraserBrush::LassoEraserBrush(std::shared_ptr<LassoBrushInfo> info) : info_(std::move(info)) {}

bool LassoEraserBrush::Prepare(const std::shared_ptr<DrawingContext>& context) {
  if (!info_) throw Platform::Runtime::NullReferenceException("Bitmap was null");
  const auto layer = info_->ParentLayer();
  if (!layer) throw Platform::Runtime::NullReferenceException("Bitmap was null");
  const auto texture = pending_.Get(layer->GetTexture(), context, Parent() ? Parent() : layer);
  // Still loading: prepared_ stays false, so the next draw starts Prepare again from the top.
  if (!texture) return false;
  pipeline_ = std::make_shared<DrawingBase>();
  maskRecord_ = std::make_shared<EraseInfo>();
  prepared_ = true;
  maskRecord_->touches = Touches();
  if (!contextMade_ || !maskRecord_->deviceContext) {
    maskRecord_->deviceContext = context->CreateDeviceContext();
    contextMade_ = true;
  }
  mask_.Prepare(SoftMask::OfLayer(*layer, *texture));
  maskRecord_->maskBitmap = mask_.Mask();
  texture_ = texture;
  pipeline_->Geometry(TouchPathGeometry(maskRecord_));
  pipeline_->Render(FillIntoMask(maskRecord_));
  return true;
}

void LassoEraserBrush::Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) {
  ThrowIfDisposed();
  // With no touches there is nothing to cut, so the draw completes without even asking for the
  // texture.
  if (!Touches().empty()) {
    if (!prepared_ && !Prepare(context)) return;
    maskRecord_->touches = Touches();
    // Read at each draw, so a changed opacity needs no new Prepare.
    maskRecord_->opacity = info_->Opacity();
    // The fill covers the whole outline again: the picture is redone over the outline's bounds.
    CutFilledShape(*pipeline_, *context, mask_, texture_);
  }
  if (completion) completion();
}

void LassoEraserBrush::Teardown() {
  mask_.Release();
  texture_.reset();
  maskRecord_.reset();
  info_.reset();
  pipeline_.reset();
  Brush::Teardown();
}

}  // namespace Inkora
