/*
 * Runs a picture through the tiny planet effect and scales the result into a square on the
 * context's device. SetTexture gives the picture and the side of the square, SetValues the
 * effect's other inputs; both only store, and Draw hands everything to the effect. With a picture
 * set, completion follows only once its bitmap has loaded and been drawn.
 */
#include "engine/brushes/TinyPlanetBrush.h"

#include "engine/core/DrawingContext.h"
#include "engine/core/TinyPlanetEffect.h"
#include "platform/graphics/EffectRegistry.h"
#include "platform/runtime/Exceptions.h"

namespace Inkora {

using namespace Platform::Graphics;

void TinyPlanetBrush::SetTexture(std::shared_ptr<XUImage> texture, const std::shared_ptr<BitmapInfo>& info) {
  ThrowIfDisposed();
  if (!info) throw Platform::Runtime::ArgumentNullException("info");
  picture_ = std::move(texture);
  height_ = info->Height();
}

void TinyPlanetBrush::SetValues(float zoom, float rotate, float blur, float linear, float fromTop, float horizont) {
  ThrowIfDisposed();
  zoom_ = zoom;
  rotate_ = rotate;
  blur_ = blur;
  linear_ = linear;
  fromTop_ = fromTop;
  horizont_ = horizont;
}

void TinyPlanetBrush::Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) {
  ThrowIfDisposed();
  if (!completion) throw std::bad_function_call();
  if (picture_) {
    const auto bitmap = wait_.Get(picture_, context, *this);
    if (!bitmap) return;
    if (!effect_) effect_ = EffectRegistry::Create(TinyPlanetEffect::Id);
    const float values[] = {height_, zoom_, rotate_, blur_, linear_, fromTop_, horizont_};
    // The effect takes its values by index, so the order in the array is part of the contract:
    // height is 0 and horizont is 6.
    for (std::uint32_t i = 0; i < 7; ++i) effect_->SetValue(i, values[i]);
    effect_->SetInput(0, bitmap);
    auto& device = context->Device();
    const Matrix3x2 previous = device.Transform();
    device.BeginDraw();
    device.Clear(ColorF{0, 0, 0, 0});
    // Each axis has its own factor. A 2000 × 1000 picture with height 500 is scaled by 0.25 across
    // and 0.5 down, which gives 500 × 500.
    device.Transform(Matrix3x2::Scale(height_ / picture_->PixelWidth(), height_ / picture_->PixelHeight()));
    try {
      device.DrawImage(*effect_);
    } catch (...) {
      device.Transform(previous);
      device.EndDraw();
      throw;
    }
    device.Transform(previous);
    device.EndDraw();
  }
  completion();
}

void TinyPlanetBrush::Teardown() {
  effect_.reset();
  picture_.reset();
  Brush::Teardown();
}

}  // namespace Inkora
