#pragma once

#include <memory>
#include <vector>

#include "engine/brushes/EraseInfo.h"
#include "engine/brushes/EraserRecords.h"
#include "engine/brushes/PendingPicture.h"
#include "engine/brushes/SoftMask.h"
#include "engine/core/Brush.h"
#include "engine/core/DrawingBase.h"

namespace Inkora {

// Erases along a soft-edged stroke, or with IsDraw paints MaskImage back along it, and keeps a
// whole picture of the layer after every pass while isPathCreated is set. Each draw does one
// of: an undo requested by eraseUndo (with more than one entry), a redo requested by eraseRedo,
// or a stroke pass. Settings are read at the first pass. A brush without a record draws nothing.
class SimpleEraserBrush final : public Brush {
 public:
  SimpleEraserBrush() = default;
  explicit SimpleEraserBrush(std::shared_ptr<SimpleInfo> info);

  // Show the entry before the last (undo) or the last undone one (redo) on the context. With
  // fewer than two undo entries, or no redo entry, they change nothing.
  void Undo(const std::shared_ptr<DrawingContext>& drawingContext);
  void Redo(const std::shared_ptr<DrawingContext>& drawingContext);

  void Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) override;

  const std::shared_ptr<EraseInfo>& EraseState() const { return erase_; }
  float MaskScale() const { return scale_; }

 protected:
  void Teardown() override;

 private:
  // False while a picture it needs is loading.
  bool StrokePass(const std::shared_ptr<DrawingContext>& context);
  void Prepare(const std::shared_ptr<DrawingContext>& context, const Layer& layer,
               const std::shared_ptr<Platform::Graphics::Bitmap>& texture);
  void Show(const std::shared_ptr<DrawingContext>& context, const Platform::Graphics::Bitmap& entry);

  std::shared_ptr<SimpleInfo> info_;
  std::shared_ptr<EraseInfo> erase_;
  std::shared_ptr<DrawingBase> drawing_;
  SoftMask mask_;
  float scale_ = 1;
  bool prepared_ = false;
  bool contextMade_ = false;
  std::vector<Platform::Graphics::PointF> drawn_;  // mapped touches the mask holds
  PendingPicture pendingTexture_;
  PendingPicture pendingMask_;
};

}  // namespace Inkora
