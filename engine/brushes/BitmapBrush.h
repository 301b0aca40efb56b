#pragma once

#include <cstdint>
#include <memory>

#include "engine/brushes/PendingPicture.h"
#include "engine/brushes/StrokeCurve.h"
#include "engine/core/Brush.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Color.h"

namespace Inkora {

class XUImage;

// Stamps one texture, tinted with one colour and turned by one angle, at even distances along
// the smoothed stroke into a stamp bitmap of the layer's size. Paint mode shows only the stamps
// on a cleared layer; erase mode cuts them out of the layer as it was at the first draw. The
// stamped distance only grows: not a new stroke, not ClearTouches, not DXDispose resets it.
class BitmapBrush final : public Brush {
 public:
  BitmapBrush() = default;

  // 0 paints, 1 erases, other values draw nothing into the layer.
  std::int32_t BrushDrawMode() const;
  void BrushDrawMode(std::int32_t value);
  void SetProperties(std::shared_ptr<XUImage> texture, float size, float spacing, Platform::Graphics::Color color);
  void SetTexture(std::shared_ptr<XUImage> texture);
  void SetSize(float size);
  void SetSpacing(float spacing);
  void SetAngle(float angle);
  void SetColor(Platform::Graphics::Color color);

  void DXDispose() override;
  // Without touches it returns without completing. Fails with a bad function call for an empty
  // completion, before drawing.
  void Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) override;

 protected:
  void Teardown() override;

 private:
  // False while the texture is loading.
  bool Stamp(const std::shared_ptr<DrawingContext>& context);
  void Prepare(const std::shared_ptr<Platform::Graphics::Bitmap>& texture);
  void Release();

  std::int32_t drawMode_ = 0;
  std::shared_ptr<XUImage> texture_;
  float size_ = 0;
  float spacing_ = 0;
  float angle_ = 0;
  Platform::Graphics::ColorF color_{0, 0, 0, 1};
  double stamped_ = 0;
  std::shared_ptr<DrawingContext> own_;
  std::shared_ptr<Platform::Graphics::Bitmap> stampBitmap_;
  std::shared_ptr<Platform::Graphics::Bitmap> snapshot_;
  std::shared_ptr<Platform::Graphics::Bitmap> prepared_;
  StrokeCurve curve_;
  PendingPicture picture_;
};

}  // namespace Inkora
