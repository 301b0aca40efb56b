/*
 * Redraws the area under a soft stroke with changed colours. Draw waits for the layer's texture,
 * sizes a mask with room for the soft edge, keeps a copy of the pixels, sends it through four
 * chained effects and composes the result with the stroke. Settings are read from the shared
 * record at each draw, and the shifted points are written back to it.
 */
#include "engine/brushes/AdjustBrush.h"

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


void AdjustBrushInfo::CopyPath(const std::shared_ptr<AdjustBrushInfo>& info) const {
  ThrowIfDisposed();
  if (!info) throw Platform::Runtime::ArgumentNullException("info");
  info->StrokePath(strokePath_);
  info->AdjustBrushHardness(hardness_);
  info->AdjustBrushOpacity(opacity_);
  info->AdjustBrushSaturation(saturation_);
  info->AdjustBrushHue(hue_);
  info->AdjustBrushColorize(colorize_);
  info->AdjustBrushTemp(temp_);
  info->AdjustBrushTint(tint_);
  info->AdjustBrushWidth(width_);
}

AdjustBrush::AdjustBrush(std::shared_ptr<AdjustBrushInfo> info) : info_(std::move(info)) {}

// Keeps the effects and the settings: the next Draw makes a device and a fresh copy, and connects
// that copy to hue_ again.
void AdjustBrush::DXDispose() {
  ThrowIfDisposed();
  if (device_) device_->Target(nullptr);
  device_.reset();
  mask_.Release();
  stroke_.Reset();
  source_.reset();
  copiedFrom_.reset();
}

void AdjustBrush::Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) {
  ThrowIfDisposed();
  if (Touches().empty() || !info_) return;
  if (!initialised_ || !device_) {
    device_ = context->CreateDeviceContext();
    initialised_ = true;
  }
  const auto layer = info_->ParentLayer();
  if (!layer) throw Platform::Runtime::NullReferenceException("Bitmap was null");
  const auto texture = pending_.Get(layer->GetTexture(), context, Parent() ? Parent() : layer);
  if (!texture) return;
  const float h = info_->AdjustBrushHardness();
  // Room for 2h on each side; d below moves the points by the same 2h. With h = 5 a 100 × 80
  // texture gives a size of 120 × 100, and a touch at (10, 10) becomes (20, 20).
  const float pad = h * 4.0f;
  const SizeU size = CheckedPixelSize(std::trunc(texture->PixelSize().width + pad),
                                      std::trunc(texture->PixelSize().height + pad));
  if (mask_.Ensure(SoftMask::Bordered(size, *texture, h))) {
    stroke_.Reset();
    source_.reset();
  }
  // The layer's pixels before this brush, taken again only when the texture they come from
  // has changed.
  if (!source_ || copiedFrom_ != texture || copiedVersion_ != texture->ContentVersion()) {
    try {
      source_ = Bitmap::Create(size, {PixelFormat::Bgra8Premultiplied, texture->DpiX(), texture->DpiY(),
                                      BitmapOptions::Target});
    } catch (const GraphicsException& e) {
      throw EngineException(e.Code(), "Bitmap creation failed");
    }
    source_->CopyFromBitmapClipped({0, 0}, *context->GetTargetBitmap(), RectU{0, 0, size.width, size.height});
    // Recorded after the copy, so if creating the bitmap throws, the test above still holds and
    // the next draw tries again.
    copiedFrom_ = texture;
    copiedVersion_ = texture->ContentVersion();
    // The chain is wired once, hue to tint to saturation to temperature; a new copy replaces just
    // the first input.
    if (!hue_) {
      hue_ = HueRotationEffect::Create();
      tint_ = TintEffect::Create();
      saturation_ = SaturationEffect::Create();
      temperature_ = TemperatureAndTintEffect::Create();
      tint_->SetInput(0, hue_);
      saturation_->SetInput(0, tint_);
      temperature_->SetInput(0, saturation_);
    }
    hue_->SetInput(0, source_);
  }
  hue_->Angle(info_->AdjustBrushHue());
  // Both this and the saturation are stored shifted by one: colorize 0 passes -1 to HueToRgb, and
  // saturation 0 passes 1.
  tint_->Color(HueToRgb(info_->AdjustBrushColorize() - 1));
  saturation_->Saturation(info_->AdjustBrushSaturation() + 1);
  temperature_->Temperature(info_->AdjustBrushTemp());
  temperature_->Tint(info_->AdjustBrushTint());

  const float d = h * 2.0f;
  std::vector<PointF> points;
  points.reserve(Touches().size());
  for (const auto& touch : Touches()) points.push_back({touch->Point().x + d, touch->Point().y + d});
  // Must come before the vector is moved into the stroke call.
  info_->StrokePath(points);
  const float b = info_->AdjustBrushWidth();
  // Equals b² / (b + 3h), so a larger h thins the line: b = 30 and h = 10 give 15, while h = 0
  // gives b. With b and h both 0 the result is NaN, which the check below turns into 0.
  const float width = b / ((b + h * 3.0f) / b);
  const auto brush = SolidColorBrush::Create({0, 1, 0, info_->AdjustBrushOpacity()});
  const RectI changed = stroke_.Draw(*device_, mask_, std::move(points), *brush,
                                     std::isfinite(width) && width > 0 ? width : 0, SoftStrokeStyle().get());
  mask_.Compose(temperature_, size, CompositeMode::DestinationIn, changed);
  mask_.Show(context->Device(), SoftMask::Backdrop::Kept);
  if (completion) completion();
}

void AdjustBrush::Teardown() {
  if (device_) device_->Target(nullptr);
  device_.reset();
  mask_.Release();
  source_.reset();
  copiedFrom_.reset();
  hue_.reset();
  tint_.reset();
  saturation_.reset();
  temperature_.reset();
  info_.reset();
  Brush::Teardown();
}

}  // namespace Inkora
