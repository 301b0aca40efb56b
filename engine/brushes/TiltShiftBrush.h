#pragma once

#include <memory>

#include "engine/brushes/PendingPicture.h"
#include "engine/brushes/RecordValue.h"
#include "engine/brushes/SoftMask.h"
#include "engine/core/Brush.h"
#include "engine/core/Matrix.h"
#include "platform/graphics/GaussianBlurEffect.h"

namespace Inkora {

class Layer;
class XUImage;

// Where the tilt-shift shows its blur: the placement (Width, Height, TranslationX, TranslationY,
// Rotation) of a rectangle or an ellipse, and the blur, edge softness, inversion, picture, layer
// and centre. Its own setters bump Version() as the placement's do. The layer is held weakly: it
// owns the brushes that hold this record.
class ShapeInfo final : public Matrix {
 public:
  INKORA_RECORD_VALUE_WITH(float, Blur, blur_, ownVersion_)
  INKORA_RECORD_VALUE_WITH(bool, IsRect, isRect_, ownVersion_)
  INKORA_RECORD_VALUE_WITH(bool, IsInvert, isInvert_, ownVersion_)
  INKORA_RECORD_VALUE_WITH(float, BrushHardness, hardness_, ownVersion_)
  INKORA_RECORD_VALUE_WITH(std::shared_ptr<XUImage>, MaskImage, maskImage_, ownVersion_)
  INKORA_RECORD_LAYER(parentLayer_, ownVersion_)
  INKORA_RECORD_VALUE_WITH(Platform::Graphics::PointF, CenterPoint, center_, ownVersion_)
  std::uint64_t ShapeVersion() const { return Version() + ownVersion_; }

 private:
  float blur_ = 0, hardness_ = 0;
  bool isRect_ = false, isInvert_ = false;
  std::shared_ptr<XUImage> maskImage_;
  std::weak_ptr<Layer> parentLayer_;
  Platform::Graphics::PointF center_;
  std::uint64_t ownVersion_ = 0;
};

// Shows a blurred copy of a picture only inside (or, inverted, only outside) a soft-edged
// rectangle or ellipse. Draws once the stroke has a touch; until then nothing, no completion.
// DXDispose releases the device context only; the kept pictures go at Dispose.
// The rectangle spans 1.5 × Width, from TranslationX − Width ÷ 2, as the shape was designed.
class TiltShiftBrush final : public Brush {
 public:
  explicit TiltShiftBrush(std::shared_ptr<ShapeInfo> info);

  void DXDispose() override;
  void Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) override;
  const std::shared_ptr<ShapeInfo>& Info() const { return info_; }

 protected:
  void Teardown() override;

 private:
  // Draws the shape into the mask; returns the mask pixels it changed.
  Platform::Graphics::RectI DrawShape(float h);

  std::shared_ptr<ShapeInfo> info_;
  std::shared_ptr<Platform::Graphics::DeviceContext> device_;
  SoftMask mask_;
  Platform::Graphics::RectI shapeBounds_;
  std::shared_ptr<Platform::Graphics::Bitmap> picture_;
  std::shared_ptr<Platform::Graphics::Bitmap> copiedFrom_;
  std::uint64_t copiedVersion_ = 0;
  std::shared_ptr<Platform::Graphics::GaussianBlurEffect> blur_;
  PendingPicture pendingTexture_;
  PendingPicture pendingPicture_;
};

}  // namespace Inkora
