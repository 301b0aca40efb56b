/*
 * Strokes the touches as a polyline into a mask the size of the layer's texture, then either
 * paints the mask in red over the target or shows the layer's picture with the line removed. That
 * picture is a private copy of the target, kept between draws along with the texture and version
 * it belongs to. Each early return in Draw leaves completion uncalled.
 */
#include "engine/brushes/FreeCropBrush.h"

#include "engine/core/DrawingContext.h"
#include "engine/core/Layer.h"
#include "engine/core/XUImage.h"
#include "platform/graphics/SolidColorBrush.h"

namespace Inkora {

using namespace Platform::Graphics;

FreeCropBrush::FreeCropBrush(std::shared_ptr<FreeCropBrushInfo> info) : info_(std::move(info)) {}

void FreeCropBrush::DXDispose() {
  ThrowIfDisposed();
  if (device_) device_->Target(nullptr);
  device_.reset();
  mask_.Release();
  stroke_.Reset();
  copy_.reset();
  copiedFrom_.reset();
  // The next draw makes its device context again.
  contextMade_ = false;
}

void FreeCropBrush::Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) {
  ThrowIfDisposed();
  if (Touches().empty() || !info_) return;
  const auto layer = info_->ParentLayer();
  if (!layer || !layer->GetTexture()) return;
  const auto& image = layer->GetTexture();
  // An image not yet loaded is pursued only if it has a load handler to ask.
  if (!image->IsLoaded() && !image->LoadRequestHandler()) return;
  const auto texture = pending_.Get(image, context, Parent() ? Parent() : layer);
  if (!texture) return;
  if (!contextMade_ || !device_) {
    device_ = context->CreateDeviceContext();
    contextMade_ = true;
  }
  const SizeU size = texture->PixelSize();
  // A remade mask has lost the line drawn so far, so the stroke must start over.
  if (mask_.Ensure(SoftMask::Bordered(size, *texture, 0))) stroke_.Reset();
  std::vector<PointF> points;
  points.reserve(Touches().size());
  // Points go in unmapped, since the mask is made from the texture's own pixel size with a border
  // of 0.
  for (const auto& touch : Touches()) points.push_back(touch->Point());
  // The line's colour shows only in drawing mode; the cut reads its coverage.
  const auto opaque = SolidColorBrush::Create({0, 1, 0, 1});
  const RectI changed = stroke_.Draw(*device_, mask_, std::move(points), *opaque, info_->BrushWidth(),
                                     SoftStrokeStyle().get());
  auto& device = context->Device();
  if (info_->IsDraw()) {
    const auto red = SolidColorBrush::Create({1, 0, 0, 1});
    device.BeginDraw();
    device.FillOpacityMask(*mask_.Mask(), *red);
    device.EndDraw();
  } else {
    // The picture as the layer holds it now; taken again only when the texture it comes from
    // has changed (a finished cut is baked into it).
    if (!copy_ || copiedFrom_ != texture || copiedVersion_ != texture->ContentVersion() ||
        !(copy_->PixelSize() == size)) {
      // Later draws must not read the target again, because by then it shows this brush's own cut.
      copy_ = Bitmap::Create(size, {PixelFormat::Bgra8Premultiplied, texture->DpiX(), texture->DpiY(),
                                    BitmapOptions::Target});
      copy_->CopyFromBitmapClipped({0, 0}, *context->GetTargetBitmap(), RectU{0, 0, size.width, size.height});
      copiedFrom_ = texture;
      copiedVersion_ = texture->ContentVersion();
    }
    mask_.Compose(copy_, CompositeMode::DestinationOut, changed);
    mask_.Show(device, SoftMask::Backdrop::Cleared);
  }
  if (completion) completion();
}

void FreeCropBrush::Teardown() {
  // Unbound before the mask is released, so that the context does not keep pointing at its bitmap.
  if (device_) device_->Target(nullptr);
  device_.reset();
  mask_.Release();
  copy_.reset();
  copiedFrom_.reset();
  info_.reset();
  Brush::Teardown();
}

}  // namespace Inkora
