#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/brushes/ImageBrushInfo.h"
#include "engine/brushes/PendingPicture.h"
#include "engine/brushes/StrokeCurve.h"
#include "engine/core/Brush.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/Matrix3x2.h"

namespace Inkora {

class XUImage;

// The textured free-drawing brush: texture stamps along the smoothed stroke, each turned, sized,
// squished, scattered, tinted and faded from its record, gathered in a stroke bitmap of the
// layer's size that is painted over the layer or, in erase mode, cut out of the layer's texture.
// The same class replays the record's undo history. It always completes, except while a
// picture it needs is still loading.
class ImageNewBrush final : public Brush {
 public:
  // Fails with ArgumentNull for no record.
  explicit ImageNewBrush(std::shared_ptr<ImageBrushInfo> info);

  // Saves the layer's current picture into the record's history; `texture` is not used.
  void SetLastState(const std::shared_ptr<XUImage>& texture, const std::shared_ptr<DrawingContext>& drawingContext);
  void UndoState();
  void RedoState();
  void SetTexture(std::shared_ptr<XUImage> texture);
  void SetSize(float size);
  void SetSpacing(float spacing);
  void SetAngle(float angle);
  void AddTexture(std::shared_ptr<XUImage> texture);

  // Releases the bitmaps, the textures and the record: later draws paint nothing and complete.
  void DXDispose() override;
  // Fails with a bad function call for an empty completion, before drawing.
  void Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) override;

  // References the fast paths are tested against: each stamp through the tint, 3D transform
  // and opacity effects instead of one fused warp; the curve rebuilt from every touch as a path
  // geometry at each draw instead of extended.
  void StampsThroughEffects(bool value) { throughEffects_ = value; }
  void RebuildsCurve(bool value) { curve_.RebuildsGeometry(value); }

 protected:
  void Teardown() override;

 private:
  enum class Stamped { All, Waiting };
  Stamped StampAlongCurve(const std::shared_ptr<DrawingContext>& context);
  // The stamp's transform in DIPs, on row vectors.
  Platform::Graphics::Matrix3x2 StampTransform(Platform::Graphics::SizeF texture, Platform::Graphics::PointF at) const;
  void Lay(const std::shared_ptr<Platform::Graphics::Bitmap>& bitmap, const Platform::Graphics::Matrix3x2& transform,
           const std::shared_ptr<DrawingContext>& context);
  void Compose(DrawingContext& context, const std::shared_ptr<Platform::Graphics::Bitmap>& parent);
  void MarkParent() const;
  void ReleaseAll();

  std::shared_ptr<ImageBrushInfo> info_;
  Platform::Graphics::ColorF stampColor_;
  Platform::Graphics::ColorF baseColor_;
  double stamped_ = 0;
  std::vector<std::shared_ptr<XUImage>> textures_;
  std::size_t texturePosition_ = 0;
  std::shared_ptr<XUImage> texture_;
  float rainbowHue_ = 0;
  float directionAngle_ = 0;
  std::shared_ptr<Platform::Graphics::Bitmap> strokeBitmap_;
  std::shared_ptr<Platform::Graphics::DeviceContext> strokeDevice_;
  StrokeCurve curve_;
  PendingPicture parentPicture_;
  PendingPicture stampPicture_;
  bool throughEffects_ = false;
};

}  // namespace Inkora
