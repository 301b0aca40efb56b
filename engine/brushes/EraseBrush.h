#pragma once

#include <memory>
#include <vector>

#include "engine/brushes/EraserRecords.h"
#include "engine/brushes/PendingPicture.h"
#include "engine/brushes/SoftMask.h"
#include "engine/core/Brush.h"

namespace Inkora {

// The photo eraser: erases along a soft-edged stroke, or with IsDraw paints the picture chosen
// at its first pass back along it. A brush with touches draws its stroke; one without performs
// the undo (IsUndo) or redo (IsRedo) its record asks for. Undo entries restore the layer's exact
// pixels: after each released stroke the record keeps the layer's pixels over the part that
// strokes changed since the entry before (the first entry after the unerased picture whole).
class EraseBrush final : public Brush {
 public:
  explicit EraseBrush(std::shared_ptr<EraseBrushInfo> info);

  void DXDispose() override;
  void Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) override;

  float MaskScale() const { return scale_; }
  float Margin() const { return margin_; }
  float StrokeWidth() const { return width_; }
  const std::shared_ptr<Platform::Graphics::Bitmap>& MaskBitmap() const { return mask_.Mask(); }

 protected:
  void Teardown() override;

 private:
  bool StrokePass(const std::shared_ptr<DrawingContext>& context);
  void Prepare(const std::shared_ptr<DrawingContext>& context, const Layer& layer,
               const std::shared_ptr<Platform::Graphics::Bitmap>& texture);
  void Snapshot(const std::shared_ptr<DrawingContext>& context, const std::shared_ptr<Platform::Graphics::Bitmap>& base,
                const Platform::Graphics::RectU& whole);
  // Shows the state the undo list's last entry names.
  void ShowLastState(const std::shared_ptr<DrawingContext>& context);
  void Undo(const std::shared_ptr<DrawingContext>& context);
  void Redo(const std::shared_ptr<DrawingContext>& context);

  std::shared_ptr<EraseBrushInfo> info_;
  std::shared_ptr<Platform::Graphics::DeviceContext> device_;
  bool contextMade_ = false;
  bool prepared_ = false;
  float scale_ = 1;
  float width_ = 0;
  float margin_ = 0;
  float ratioX_ = 1;
  float ratioY_ = 1;
  SoftMask mask_;
  std::shared_ptr<Platform::Graphics::Bitmap> source_;  // composed with the mask
  std::shared_ptr<Platform::Graphics::Brush> strokeBrush_;
  std::shared_ptr<Platform::Graphics::StrokeStyle> strokeStyle_;
  StrokeMask stroke_;
  PendingPicture pendingTexture_;
  PendingPicture pendingMask_;
};

}  // namespace Inkora
