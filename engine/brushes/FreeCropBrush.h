#pragma once

#include <memory>

#include "engine/brushes/PendingPicture.h"
#include "engine/brushes/RecordValue.h"
#include "engine/brushes/SoftMask.h"
#include "engine/core/Brush.h"
#include "engine/core/Closable.h"

namespace Inkora {

class Layer;

// Plain settings of the free crop; setters bump Version(). The layer is held weakly: it owns
// the brushes that hold this record.
class FreeCropBrushInfo final : public Closable {
 public:
  INKORA_RECORD_VALUE(float, BrushWidth, brushWidth_)
  INKORA_RECORD_VALUE(bool, IsDraw, isDraw_)
  INKORA_RECORD_LAYER(parentLayer_, version_)
  std::uint64_t Version() const { return version_; }

 private:
  float brushWidth_ = 0;
  bool isDraw_ = false;
  std::weak_ptr<Layer> parentLayer_;
  std::uint64_t version_ = 1;
};

// Cuts a free-hand line out of a layer's picture: with IsDraw the line shows in opaque red over
// the layer; without, the layer's picture at this draw is shown minus the line, so cuts that
// have been baked add up. Without a touch, a parent layer or its texture it draws nothing and
// does not complete.
class FreeCropBrush final : public Brush {
 public:
  explicit FreeCropBrush(std::shared_ptr<FreeCropBrushInfo> info);

  void DXDispose() override;
  void Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) override;

 protected:
  void Teardown() override;

 private:
  std::shared_ptr<FreeCropBrushInfo> info_;
  std::shared_ptr<Platform::Graphics::DeviceContext> device_;
  bool contextMade_ = false;
  SoftMask mask_;
  StrokeMask stroke_{StrokeKind::Polyline};
  std::shared_ptr<Platform::Graphics::Bitmap> copy_;  // the picture cut
  std::shared_ptr<Platform::Graphics::Bitmap> copiedFrom_;
  std::uint64_t copiedVersion_ = 0;
  PendingPicture pending_;
};

}  // namespace Inkora
