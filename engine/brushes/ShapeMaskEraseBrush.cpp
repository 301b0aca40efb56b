/*
 * Erases parts of a layer through a mask that grows stroke by stroke. Each Draw renders the
 * current stroke, combines it with the committed mask and shows the picture copy minus the result.
 * The picture copy, committed mask and stored path live in the record, while the brush holds the
 * device context and the surfaces it can make again.
 */
#include "engine/brushes/ShapeMaskEraseBrush.h"

#include <cmath>

#include "engine/core/DrawingContext.h"
#include "engine/core/EngineException.h"
#include "engine/core/Layer.h"
#include "engine/core/XUImage.h"
#include "platform/graphics/GraphicsException.h"
#include "platform/graphics/SolidColorBrush.h"
#include "platform/runtime/Exceptions.h"

namespace Inkora {

using namespace Platform::Graphics;


void ShapeMaskEraseBrushInfo::CopyPath(const std::shared_ptr<ShapeMaskEraseBrushInfo>& info) const {
  ThrowIfDisposed();
  if (!info) throw Platform::Runtime::ArgumentNullException("info");
  info->StoredPath(path_);
  info->BrushHardness(brushHardness_);
  info->BrushOpacity(brushOpacity_);
  info->BrushWidth(brushWidth_);
}

void ShapeMaskEraseBrushInfo::UnLoadBitmaps() {
  ThrowIfDisposed();
  // With the committed mask gone, the next Draw makes both pictures again.
  copy_.reset();
  mask_.reset();
  ++version_;
}

void ShapeMaskEraseBrushInfo::Teardown() {
  path_.clear();
  mask_.reset();
  copy_.reset();
  sourceImage_.reset();
}

ShapeMaskEraseBrush::ShapeMaskEraseBrush(std::shared_ptr<ShapeMaskEraseBrushInfo> info) : info_(std::move(info)) {}

void ShapeMaskEraseBrush::DXDispose() {
  ThrowIfDisposed();
  // Only the brush's own surfaces go; the record's committed mask and picture copy are not
  // touched.
  if (device_) device_->Target(nullptr);
  device_.reset();
  mask_.Release();
  stroke_.Reset();
  // The next draw makes its device context again.
  contextMade_ = false;
}

namespace {

std::shared_ptr<Bitmap> WorkingBitmap(SizeU size, const Bitmap& like) {
  try {
    return Bitmap::Create(size, {PixelFormat::Bgra8Premultiplied, like.DpiX(), like.DpiY(), BitmapOptions::Target});
  } catch (const GraphicsException& e) {
    // Callers get the engine's exception type with the graphics code unchanged.
    throw EngineException(e.Code(), "Bitmap creation failed");
  }
}

// The layer's pixels so far over the working size; the border beyond the target stays clear.
std::shared_ptr<Bitmap> CopyOfTarget(const DrawingContext& context, SizeU size, const Bitmap& like) {
  auto copy = WorkingBitmap(size, like);
  copy->CopyFromBitmapClipped({0, 0}, *context.GetTargetBitmap(), RectU{0, 0, size.width, size.height});
  return copy;
}

}  // namespace

void ShapeMaskEraseBrush::Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) {
  ThrowIfDisposed();
  if (!info_) throw Platform::Runtime::NullReferenceException("Bitmap was null");
  if (!contextMade_ || !device_) {
    device_ = context->CreateDeviceContext();
    contextMade_ = true;
  }
  const auto source = pending_.Get(info_->SourceImage(), context, Parent());
  if (!source) return;
  const float h = info_->BrushHardness();
  // The working size adds a border of 2h on each side: a 100 by 80 source with h = 5 gives 120 by
  // 100.
  const SizeU size = CheckedPixelSize(source->PixelSize().width + 4 * h, source->PixelSize().height + 4 * h);
  if (mask_.Ensure(SoftMask::Bordered(size, *source, h))) stroke_.Reset();
  // A change of source size or hardness can alter the working size, and then the strokes committed
  // so far are replaced by an empty mask.
  if (!info_->CommittedMask() || !(info_->CommittedMask()->PixelSize() == size)) {
    info_->PictureCopy(CopyOfTarget(*context, size, *source));
    info_->CommittedMask(WorkingBitmap(size, *source));
  }
  const bool drawingMode = info_->InDrawingMode();
  // In drawing mode the earlier copy is kept, so the draws of a stroke all cut the same picture.
  if (!drawingMode) info_->PictureCopy(CopyOfTarget(*context, size, *source));

  std::vector<PointF> points;
  if (!Touches().empty()) {
    if (info_->IsUndo()) {
      // Stored points already include the 2h shift and must not be moved again.
      points = info_->StoredPath();
    } else {
      for (const auto& touch : Touches()) points.push_back({touch->Point().x + 2 * h, touch->Point().y + 2 * h});
      info_->StoredPath(points);
    }
  }
  const float w = info_->BrushWidth();
  // Hardness narrows the stroke: w = 20 and h = 5 give 400 / 35, about 11.4, while h = 0 gives w
  // itself. If both are 0 the result is not a number, and the check below turns it into 0.
  const float width = w * w / (w + 3 * h);
  const auto brush = SolidColorBrush::Create({0, 1, 0, info_->BrushOpacity()});
  const RectI changed = stroke_.Draw(*device_, mask_, std::move(points), *brush,
                                     std::isfinite(width) && width > 0 ? width : 0, SoftStrokeStyle().get());

  mask_.Base(info_->CommittedMask(), info_->IsErasing() ? CompositeMode::SourceOver : CompositeMode::DestinationOut,
             drawingMode);
  mask_.Compose(info_->PictureCopy(), size, CompositeMode::DestinationOut, changed);
  // This comes after the stroke has joined the combined mask, so the commit includes it. Clearing
  // the flag keeps the next draw from committing again.
  if (drawingMode && info_->FinishedDrawing()) {
    // Rendered now, so that later strokes and commits never reach back into it.
    auto committed = WorkingBitmap(size, *source);
    device_->Target(committed);
    device_->BeginDraw();
    device_->DrawImage(*mask_.CombinedMask());
    device_->EndDraw();
    device_->Target(nullptr);
    info_->CommittedMask(std::move(committed));
    info_->FinishedDrawing(false);
  }
  mask_.Show(context->Device(), SoftMask::Backdrop::Cleared);
  if (completion) completion();
}

void ShapeMaskEraseBrush::Teardown() {
  if (device_) device_->Target(nullptr);
  device_.reset();
  mask_.Release();
  info_.reset();
  Brush::Teardown();
}

}  // namespace Inkora
