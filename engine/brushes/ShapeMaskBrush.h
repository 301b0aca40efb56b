#pragma once

#include <memory>

#include "engine/brushes/PendingPicture.h"
#include "engine/brushes/ShapeMaskBrushInfo.h"
#include "engine/core/Brush.h"
#include "platform/graphics/CompositeEffect.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/GaussianBlurEffect.h"
#include "platform/graphics/Matrix4x4.h"
#include "platform/graphics/Transform3DEffect.h"

namespace Inkora {

// Cuts the record's background to the shape of its transformed mask (kept inside it, or removed
// with Isinvert), replaces the layer's content with the result and hands a new image holding the
// same to the record's FinalImage at every draw. While a picture loads it paints nothing and
// does not complete; a failing draw leaves FinalImage as it was. The touches are not read.
class ShapeMaskBrush final : public Brush {
 public:
  explicit ShapeMaskBrush(std::shared_ptr<ShapeMaskBrushInfo> info);

  // Takes the pictures of the record; false while one of them loads.
  bool CreateBitmap(const std::shared_ptr<DrawingContext>& context1);
  bool Isinvert() const;
  void Isinvert(bool value);
  bool DrawMode() const;
  void DrawMode(bool value);
  // Empties the stroke without marking the layer.
  void ClearTouch();
  void DXDispose() override;
  void Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) override;

  // The mask's transform for a mask of `maskSize` over a background of `backgroundSize` (DIPs).
  Platform::Graphics::Matrix4x4 MaskMatrix(Platform::Graphics::SizeF maskSize,
                                           Platform::Graphics::SizeF backgroundSize) const;

 protected:
  void Teardown() override;

 private:
  std::shared_ptr<ShapeMaskBrushInfo> info_;
  bool invert_ = false;
  bool drawMode_ = false;
  std::shared_ptr<Platform::Graphics::Bitmap> mask_;
  std::shared_ptr<Platform::Graphics::Bitmap> background_;
  std::shared_ptr<Platform::Graphics::Bitmap> output_;
  std::shared_ptr<Platform::Graphics::DeviceContext> device_;
  std::shared_ptr<Platform::Graphics::Transform3DEffect> flip_;
  std::shared_ptr<Platform::Graphics::GaussianBlurEffect> blur_;
  std::shared_ptr<Platform::Graphics::Transform3DEffect> place_;
  std::shared_ptr<Platform::Graphics::CompositeEffect> composite_;
  PendingPicture maskWait_;
  PendingPicture backgroundWait_;
};

}  // namespace Inkora
