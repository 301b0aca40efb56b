#pragma once

#include <memory>
#include <vector>

#include "engine/brushes/PendingPicture.h"
#include "engine/brushes/RecordValue.h"
#include "engine/brushes/SoftMask.h"
#include "engine/core/Brush.h"
#include "engine/core/Closable.h"
#include "platform/graphics/HueRotationEffect.h"
#include "platform/graphics/SaturationEffect.h"
#include "platform/graphics/TemperatureAndTintEffect.h"
#include "platform/graphics/TintEffect.h"

namespace Inkora {

class Layer;
class XUImage;


// The settings of a local adjustment and the stroke it last drew. Setters and CopyPath bump
// Version(). The layer is held weakly: it owns the brushes that hold this record.
class AdjustBrushInfo final : public Closable {
 public:
  // Copies the stroke path and the eight values into `info`; not AdjustImage or ParentLayer.
  void CopyPath(const std::shared_ptr<AdjustBrushInfo>& info) const;
  INKORA_RECORD_VALUE(float, AdjustBrushWidth, width_)
  INKORA_RECORD_VALUE(float, AdjustBrushHardness, hardness_)
  INKORA_RECORD_VALUE(float, AdjustBrushOpacity, opacity_)
  INKORA_RECORD_VALUE(float, AdjustBrushSaturation, saturation_)
  INKORA_RECORD_VALUE(float, AdjustBrushHue, hue_)
  INKORA_RECORD_VALUE(float, AdjustBrushColorize, colorize_)
  INKORA_RECORD_VALUE(float, AdjustBrushTemp, temp_)
  INKORA_RECORD_VALUE(float, AdjustBrushTint, tint_)
  INKORA_RECORD_VALUE(std::shared_ptr<XUImage>, AdjustImage, adjustImage_)
  INKORA_RECORD_LAYER(parentLayer_, version_)
  // The stroke's points in working pixels (2h in), as the last draw built them.
  INKORA_RECORD_VALUE(std::vector<Platform::Graphics::PointF>, StrokePath, strokePath_)
  std::uint64_t Version() const { return version_; }

 private:
  float width_ = 0, hardness_ = 0, opacity_ = 0, saturation_ = 0, hue_ = 0, colorize_ = 0, temp_ = 0, tint_ = 0;
  std::shared_ptr<XUImage> adjustImage_;
  std::weak_ptr<Layer> parentLayer_;
  std::vector<Platform::Graphics::PointF> strokePath_;
  std::uint64_t version_ = 1;
};

// Recolours a layer under a soft stroke: hue rotation, colorize tint, saturation, temperature
// and tint over a copy of the layer's pixels, shown through the softened stroke. Without a
// touch it draws nothing and does not complete.
class AdjustBrush final : public Brush {
 public:
  explicit AdjustBrush(std::shared_ptr<AdjustBrushInfo> info);

  void DXDispose() override;
  void Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) override;

  const SoftMask& Mask() const { return mask_; }

 protected:
  void Teardown() override;

 private:
  std::shared_ptr<AdjustBrushInfo> info_;
  std::shared_ptr<Platform::Graphics::DeviceContext> device_;
  bool initialised_ = false;
  SoftMask mask_;
  StrokeMask stroke_;
  std::shared_ptr<Platform::Graphics::Bitmap> source_;
  std::shared_ptr<Platform::Graphics::Bitmap> copiedFrom_;
  std::uint64_t copiedVersion_ = 0;
  std::shared_ptr<Platform::Graphics::HueRotationEffect> hue_;
  std::shared_ptr<Platform::Graphics::TintEffect> tint_;
  std::shared_ptr<Platform::Graphics::SaturationEffect> saturation_;
  std::shared_ptr<Platform::Graphics::TemperatureAndTintEffect> temperature_;
  PendingPicture pending_;
};

}  // namespace Inkora
