/*
 * SetTexture stores a picture and an area, and each Draw asks picture_ for the bitmap, fills the
 * area with it and ends the brush. A draw with no texture just completes, while one whose bitmap
 * is still loading returns without completing.
 */
#include "engine/brushes/PatterFillBrush.h"

#include <functional>

#include "engine/core/DrawingContext.h"
#include "engine/core/Layer.h"
#include "engine/core/XUImage.h"
#include "platform/graphics/BitmapBrush.h"

namespace Inkora {

using namespace Platform::Graphics;

void PatterFillBrush::SetTexture(std::shared_ptr<XUImage> texture, Platform::Graphics::Size size) {
  ThrowIfDisposed();
  texture_ = std::move(texture);
  fillWidth_ = static_cast<float>(size.Width);
  fillHeight_ = static_cast<float>(size.Height);
}

void PatterFillBrush::DXDispose() {
  ThrowIfDisposed();
  texture_.reset();
}

void PatterFillBrush::Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) {
  ThrowIfDisposed();
  if (!completion) throw std::bad_function_call();
  if (!texture_) {
    completion();
    return;
  }
  // The callback holds the layer weakly, so a pending load does not keep it alive.
  const auto bitmap = picture_.Get(texture_, context, [weak = std::weak_ptr<Layer>(Parent())] {
    if (auto layer = weak.lock()) layer->IsDrawNeeded(true);
  });
  // No completion here: the brush stays pending until a redraw finds the bitmap.
  if (!bitmap) return;
  const auto pattern = BitmapBrush::Create(bitmap, {ExtendMode::Wrap, ExtendMode::Wrap, InterpolationMode::Linear});
  auto& device = context->Device();
  device.BeginDraw();
  device.Clear(ColorF{1, 0, 0, 1});
  device.FillRectangle({0, 0, fillWidth_, fillHeight_}, *pattern);
  device.EndDraw();
  // The brush has already ended when the completion runs.
  End();
  completion();
}

void PatterFillBrush::Teardown() {
  texture_.reset();
  Brush::Teardown();
}

}  // namespace Inkora
