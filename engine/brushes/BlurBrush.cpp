#include "engine/brushes/BlurBrush.h"

#include "engine/core/DrawingContext.h"
#include "platform/runtime/Exceptions.h"

namespace Inkora {

using namespace Platform::Graphics;

BlurBrush::BlurBrush(std::shared_ptr<XUImage> SourceImage) : source_(std::move(SourceImage)) {
  if (!source_) throw Platform::Runtime::ArgumentNullException("SourceImage");
}

void BlurBrush::SetBlur(float Blur) {
  ThrowIfDisposed();
  blur_ = Blur;
}

void BlurBrush::DXDispose() {
  // No copy or device context is held; the effect is kept so that a redraw of the same picture
  // is served from its cache.
  ThrowIfDisposed();
}

void BlurBrush::Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) {
  ThrowIfDisposed();
  if (!completion) throw std::bad_function_call();
  if (Touches().empty()) return;
  // The source's own bitmap is read in place: a copy would hold the same pixels, and the
  // effect recomputes only when the bitmap or its content version changes.
  const auto picture = wait_.Get(source_, context, *this);
  if (!picture) return;
  if (!effect_) {
    effect_ = GaussianBlurEffect::Create();
    effect_->BorderMode(BorderMode::Hard);
  }
  auto& device = context->Device();
  device.BeginDraw();
  device.Clear(ColorF{0, 0, 0, 0});
  if (blur_ == 0) {
    device.DrawImage(*picture);
  } else {
    effect_->SetInput(0, picture);
    effect_->StandardDeviation(blur_);
    device.DrawImage(*effect_);
  }
  device.EndDraw();
  completion();
}

void BlurBrush::Teardown() {
  effect_.reset();
  source_.reset();
  Brush::Teardown();
}

}  // namespace Inkora
