/*
 * Renders sample dots into a small picture of its own, then draws that picture blurred into the
 * layer. The two SetParameters overloads just store values, which take effect at the next Draw.
 */
#include "engine/brushes/BrushSettingsPreview.h"

#include <functional>

#include "engine/core/DrawingContext.h"
#include "platform/graphics/GaussianBlurEffect.h"
#include "platform/graphics/SolidColorBrush.h"

namespace Inkora {

using namespace Platform::Graphics;

// Leaves multibrush_ alone: once the other overload has turned it on, the size has no effect until
// it is turned off.
void BrushSettingsPreview::SetParameters(double size, double opacity, double hardness) {
  ThrowIfDisposed();
  size_ = size;
  opacity_ = opacity;
  hardness_ = hardness;
}

void BrushSettingsPreview::SetParameters(double opacity, double hardness, bool multibrush) {
  ThrowIfDisposed();
  opacity_ = opacity;
  hardness_ = hardness;
  multibrush_ = multibrush;
}

void BrushSettingsPreview::ReleaseResources() {
  ThrowIfDisposed();
  own_.reset();
  preview_.reset();
}

void BrushSettingsPreview::Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) {
  ThrowIfDisposed();
  if (!completion) throw std::bad_function_call();
  if (!own_) own_ = context->CreateDeviceContext();
  auto blur = GaussianBlurEffect::Create();
  const auto white = SolidColorBrush::Create({1, 1, 1, static_cast<float>(opacity_)});
  preview_ = Bitmap::Create(multibrush_ ? SizeU{318, 64} : SizeU{200, 200},
                            {PixelFormat::Bgra8Premultiplied, 96, 96, BitmapOptions::Target});
  own_->Target(preview_);
  // At 96 DPI one unit is one pixel, so the coordinates below match the bitmap's size.
  own_->SetDpi(96, 96);
  own_->BeginDraw();
  own_->Clear();
  if (multibrush_) {
    // Five cells of 63.6 fill the width of 318: centres run from 31.8 to 286.2 and radii from 2.6
    // to 13.
    for (int i = 0; i < 5; ++i) {
      const auto radius = static_cast<float>((i + 1) * 2.6);
      own_->FillEllipse({{static_cast<float>(i * 63.6 + 31.8), 32}, radius, radius}, *white);
    }
  } else {
    const auto radius = static_cast<float>(size_);
    own_->FillEllipse({{100, 68}, radius, radius}, *white);
  }
  own_->EndDraw();
  blur->SetInput(0, preview_);
  // hardness_ serves as the blur's deviation, so a larger value gives a softer edge.
  blur->StandardDeviation(static_cast<float>(hardness_));
  auto& device = context->Device();
  device.BeginDraw();
  device.DrawImage(*blur);
  device.EndDraw();
  completion();
}

void BrushSettingsPreview::Teardown() {
  own_.reset();
  preview_.reset();
  Brush::Teardown();
}

}  // namespace Inkora
