#pragma once

#include <memory>
#include <optional>

#include "editor/document/UImage.h"
#include "editor/document/plugins/EraserBase.h"

namespace Inkora {
class EraseBrush;
class EraseBrushInfo;
}  // namespace Inkora

namespace LumivaPro::Editor {

// Rubs a picture sprite out along pointer strokes, or paints its untouched picture back, through
// the engine's erase brush; the engine keeps the erase history, the eraser steps it. Lengths reach
// the record in texture pixels. A sprite or texture of no size makes it do nothing, and so does a
// sprite that has been disposed. User-interface thread.
class PhotoEraser : public EraserBase {
 public:
  explicit PhotoEraser(std::shared_ptr<SpriteViewModelBase> sprite);
  ~PhotoEraser() override;

  void SetOpacity(float value) override;
  void SetSize(float value) override;
  void SetHardness(float value) override;
  void IsDraw(bool value) override;
  // The sprite's drawable picture becomes the picture painted back; the sliders 50, 100, 100.
  Platform::Threading::Task<> Initialise() override;
  void MouseMove(bool isInContact) override;
  void MousePressed() override;
  void MouseReleased() override;
  void MouseExited() override;
  // Ignored during a stroke, and while the previous step still waits to be drawn.
  void Undo() override;
  void Redo() override;
  // Ends a stroke in progress and lets the record go.
  void Dispose() override;
  // The untouched picture again, with a fresh history.
  void Reset() override;

  const std::shared_ptr<Inkora::EraseBrushInfo>& BrushInfo() const { return brushInfo_; }
  bool InStroke() const { return brush_ != nullptr; }

 protected:
  void BrushInfo(std::shared_ptr<Inkora::EraseBrushInfo> value) { brushInfo_ = std::move(value); }
  // A new record on the eraser's layer, not drawing.
  std::shared_ptr<Inkora::EraseBrushInfo> NewRecord() const;
  // The sliders as a new eraser starts.
  void DefaultSliders();
  bool IsActive() const;

 private:
  // View units per texture pixel across and down; none when either side has no size.
  struct Ratio {
    double across, down;
  };
  std::optional<Ratio> ViewPerTexel() const;
  void StartStroke();
  void Step(bool undo);

  std::shared_ptr<Inkora::EraseBrushInfo> brushInfo_;
  std::shared_ptr<Inkora::EraseBrush> brush_;
  std::shared_ptr<Inkora::EraseBrush> stepBrush_;
  // The picture Reset gave the layer: the engine keeps its wrapper only weakly.
  std::shared_ptr<Inkor::UImage> resetImage_;
};

}  // namespace LumivaPro::Editor
