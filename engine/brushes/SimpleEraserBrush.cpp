/*
 * Inks touches into a reduced alpha mask, then uses that mask to cut the stroke out of a picture
 * or to paint a picture back. A stroke pass fetches its pictures, prepares the mask once, maps the
 * touches into mask coordinates, draws what the stroke gained, and composes and shows the result.
 * The undo and redo lists live in info_, and Undo and Redo take the last undo entry as the current
 * picture. drawn_ must match the ink in mask_, because the next pass compares its touches with it.
 */
#include "engine/brushes/SimpleEraserBrush.h"

#include <algorithm>
#include <cmath>

#include "engine/core/DrawingContext.h"
#include "engine/core/Layer.h"
#include "engine/core/XUImage.h"
#include "platform/graphics/SolidColorBrush.h"
#include "platform/runtime/Exceptions.h"

namespace Inkora {

using namespace Platform::Graphics;

SimpleEraserBrush::SimpleEraserBrush(std::shared_ptr<SimpleInfo> info) : info_(std::move(info)) {}

void SimpleEraserBrush::Show(const std::shared_ptr<DrawingContext>& context, const Bitmap& entry) {
  auto& device = context->Device();
  device.BeginDraw();
  device.Clear();
  device.DrawImage(entry);
  device.EndDraw();
}

void SimpleEraserBrush::Undo(const std::shared_ptr<DrawingContext>& drawingContext) {
  ThrowIfDisposed();
  // The last entry is the current picture, so going back needs a second one below it. With entries
  // A, B, C, undo moves C to the redo list and shows B.
  if (!info_ || info_->UndoList().size() < 2) return;
  const auto last = info_->UndoList().back();
  info_->PushRedo(last);
  info_->PopUndo();
  Show(drawingContext, *info_->UndoList().back());
}

void SimpleEraserBrush::Redo(const std::shared_ptr<DrawingContext>& drawingContext) {
  ThrowIfDisposed();
  if (!info_ || info_->RedoList().empty()) return;
  const auto entry = info_->RedoList().back();
  info_->PushUndo(entry);
  Show(drawingContext, *entry);
  info_->PopRedo();
}

void SimpleEraserBrush::Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) {
  ThrowIfDisposed();
  if (info_) {
    // A request flag is cleared only when its step ran. With a single undo entry the flag stays
    // set and the draw goes on to the other cases.
    if (info_->eraseUndo() && info_->UndoList().size() > 1) {
      Undo(context);
      info_->eraseUndo(false);
    } else if (info_->eraseRedo() && !info_->RedoList().empty()) {
      Redo(context);
      info_->eraseRedo(false);
    } else if (!Touches().empty() && !StrokePass(context)) {
      // The completion is not called here: no stroke was drawn, as a picture is still missing.
      return;
    }
  }
  if (completion) completion();
}

void SimpleEraserBrush::Prepare(const std::shared_ptr<DrawingContext>& context, const Layer& layer,
                                const std::shared_ptr<Bitmap>& texture) {
  const MaskReduction reduction =
      ReduceMask(layer.TexturePixelWidth(), layer.TexturePixelHeight(), layer.Width(), layer.Height());
  // Hardness is divided by the reduction because the mask is scaled up again when composed. With
  // hardness 10 and scale 2, m is 5: the mask gains a border of 20, and its content is shifted by
  // 10.
  const float m = info_->BrushHardness() / reduction.scale;
  const SoftMask::Shape shape = SoftMask::Reduced(reduction, 4 * m, m, *texture);
  auto erase = std::make_shared<EraseInfo>();
  auto drawing = std::make_shared<DrawingBase>();
  erase->touches = Touches();
  if (!contextMade_ || !erase_ || !erase_->deviceContext) {
    erase->deviceContext = context->CreateDeviceContext();
  } else {
    erase->deviceContext = erase_->deviceContext;
  }
  contextMade_ = true;
  mask_.Prepare(shape);
  scale_ = reduction.scale;
  erase->maskBitmap = mask_.Mask();
  erase->scale = reduction.scale;
  erase->margin = m;
  erase->xScale = reduction.ratioX;
  erase->yScale = reduction.ratioY;
  erase->strokeWidth = info_->BrushWidth() / reduction.scale;
  erase->strokeStyle = SoftStrokeStyle();
  // Both callbacks are made from the same record whose touches StrokePass refills before each use.
  drawing->Geometry(TouchPathGeometry(erase));
  drawing->Render(StrokeIntoMask(erase));
  erase->opacity = info_->BrushOpacity();
  erase->strokeBrush = SolidColorBrush::Create({0, 0, 0, erase->opacity});
  erase_ = std::move(erase);
  drawing_ = std::move(drawing);
  drawn_.clear();
  prepared_ = true;
}

bool SimpleEraserBrush::StrokePass(const std::shared_ptr<DrawingContext>& context) {
  const auto layer = info_->ParentLayer();
  if (!layer) throw Platform::Runtime::NullReferenceException("Bitmap was null");
  const auto waitFor = Parent() ? Parent() : layer;
  const auto texture = pendingTexture_.Get(layer->GetTexture(), context, waitFor);
  if (!texture) return false;
  std::shared_ptr<Bitmap> picture = texture;
  if (info_->IsDraw()) {
    picture = pendingMask_.Get(info_->MaskImage(), context, waitFor);
    if (!picture) return false;
  }
  if (!prepared_) Prepare(context, *layer, texture);

  const auto& touches = Touches();
  std::vector<PointF> points;
  points.reserve(touches.size());
  for (const auto& touch : touches) points.push_back(erase_->Map(touch->Point()));
  // The record gets the touches unmapped; only points and drawn_ are in mask coordinates.
  erase_->touches = touches;
  // The mask holds the stroke so far: draw only what the new touches add, unless the stroke
  // is not the one drawn before.
  const bool continues = ContinuesStroke(drawn_, points);
  const float width = erase_->MaskStrokeWidth();
  RectI changed;
  if (continues) {
    const StrokeRepair repair = RepairStroke(points, TouchPathSegments(drawn_.size()), width,
                                             mask_.GetShape().dpiX, mask_.GetShape().dpiY);
    erase_->strokeBrush->Opacity(erase_->opacity);
    DrawRepair(*erase_->deviceContext, mask_.Mask(), repair, *erase_->strokeBrush, width,
               erase_->strokeStyle.get());
    changed = repair.rect;
    mask_.Inked(repair.rect, SoftMask::Ink::Adds);
  } else {
    // A different stroke is drawn whole, so the recorded ink is replaced, not extended.
    const auto geometry = drawing_->InvokeWithContext(*context);
    drawing_->InvokeCallbackPair(context->Device(), *geometry);
    mask_.Inked(RepairStroke(points, 0, width, mask_.GetShape().dpiX, mask_.GetShape().dpiY).rect,
                SoftMask::Ink::Replaces);
    // The whole mask counts as changed, since ink of the earlier stroke may have gone anywhere in
    // it.
    changed = {0, 0, static_cast<std::int32_t>(mask_.Mask()->PixelSize().width),
               static_cast<std::int32_t>(mask_.Mask()->PixelSize().height)};
  }
  drawn_ = std::move(points);

  const bool drawing = info_->IsDraw();
  // Destination-in keeps the mask image only under the ink and goes over what is already there.
  // Destination-out removes the ink from the texture, so the backdrop is cleared first; otherwise
  // old pixels would show through the hole.
  mask_.Compose(picture, drawing ? CompositeMode::DestinationIn : CompositeMode::DestinationOut, changed);
  mask_.Show(context->Device(), drawing ? SoftMask::Backdrop::Kept : SoftMask::Backdrop::Cleared);

  if (info_->isPathCreated()) {
    const SizeU size = CheckedPixelSize(std::trunc(texture->PixelSize().width), std::trunc(texture->PixelSize().height));
    auto snapshot = Bitmap::Create(size, {PixelFormat::Bgra8Premultiplied, texture->DpiX(), texture->DpiY(),
                                          BitmapOptions::Target});
    // The untouched texture goes in first, so that even the first pass can be undone: from an
    // empty list, three passes leave four entries.
    if (info_->UndoList().empty()) info_->PushUndo(texture);
    // Copies from the context's target, so it has to come after Show.
    snapshot->CopyFromBitmapClipped({0, 0}, *context->GetTargetBitmap(), RectU{0, 0, size.width, size.height});
    info_->PushUndo(std::move(snapshot));
    // The undone pictures no longer follow from the current one once a new pass is recorded.
    info_->ClearRedo();
  }
  return true;
}

void SimpleEraserBrush::Teardown() {
  mask_.Release();
  drawing_.reset();
  erase_.reset();
  info_.reset();
  drawn_.clear();
  Brush::Teardown();
}

}  // namespace Inkora
