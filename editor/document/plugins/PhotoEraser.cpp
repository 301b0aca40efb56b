/*
 * Turns pointer events into erase brushes on the sprite's layer and slider values into settings of
 * one shared record. Initialise must run first, since the other actions do nothing without the
 * record. A press or a move in contact opens a stroke, moves add points in texture pixels, and a
 * release ends it. Undo and redo travel the same way, as brushes without points, while Reset
 * exchanges the record for a new one.
 */
#include "editor/document/plugins/PhotoEraser.h"

#include <algorithm>
#include <cmath>

#include "editor/document/IDrawingServices.h"
#include "editor/document/SpriteViewModelBase.h"
#include "editor/document/UiThread.h"
#include "engine/brushes/EraseBrush.h"
#include "engine/brushes/EraserRecords.h"
#include "engine/core/Layer.h"
#include "engine/core/Touch.h"
#include "engine/core/XUImage.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Editor {

PhotoEraser::PhotoEraser(std::shared_ptr<SpriteViewModelBase> sprite) : EraserBase(std::move(sprite)) {}

PhotoEraser::~PhotoEraser() = default;

bool PhotoEraser::IsActive() const { return brushInfo_ && Layer() && !Sprite()->IsDisposed(); }

std::shared_ptr<Inkora::EraseBrushInfo> PhotoEraser::NewRecord() const {
  auto record = std::make_shared<Inkora::EraseBrushInfo>();
  record->ParentLayer(Layer());
  record->IsDraw(false);
  return record;
}

void PhotoEraser::DefaultSliders() {
  Size(50);
  Hardness(100);
  Opacity(100);
}

Platform::Threading::Task<> PhotoEraser::Initialise() {
  AssertUiThread();
  if (!Layer()) throw Platform::Runtime::InvalidOperationException("The sprite has no layer to erase");
  auto record = NewRecord();
  brushInfo_ = record;
  auto mask = co_await Sprite()->GetDrawableImage();
  if (!mask) throw Platform::Runtime::InvalidOperationException("The sprite gave no picture to erase");
  record->MaskImage(mask);
  // Only the first copy is kept: by the time a second eraser is made for the same sprite, its
  // layer may already be partly erased.
  if (!Sprite()->TempImage()) {
    const auto texture = Layer()->GetTexture();
    if (texture) Sprite()->TempImage(texture->GetCopy(DrawingServices()->GetContext()));
  }
  DefaultSliders();
}

std::optional<PhotoEraser::Ratio> PhotoEraser::ViewPerTexel() const {
  const double across = static_cast<double>(Sprite()->Width()) / Layer()->TexturePixelWidth();
  const double down = static_cast<double>(Sprite()->Height()) / Layer()->TexturePixelHeight();
  // A texture side of 0 makes the division infinite or NaN, and a sprite side of 0 makes it 0; all
  // of these are refused here, so callers can divide by the ratio.
  if (!(across > 0) || !(down > 0) || !std::isfinite(across) || !std::isfinite(down)) return std::nullopt;
  return Ratio{across, down};
}

void PhotoEraser::SetSize(float value) {
  const auto ratio = IsActive() ? ViewPerTexel() : std::nullopt;
  if (!ratio) return;
  // With a sprite 500 units wide over 1000 texture pixels the ratio is 0.5, so size 50 at scale 1
  // gives a width of 100 pixels.
  const double width = value * Layer()->Scale() / ratio->across;
  if (std::isfinite(width)) brushInfo_->BrushWidth(static_cast<float>(width));
}

void PhotoEraser::SetHardness(float value) {
  const auto ratio = IsActive() ? ViewPerTexel() : std::nullopt;
  if (!ratio) return;
  // The record takes a softness, so the slider runs backwards: 100 gives 0, and 80 at scale 1 and
  // ratio 0.5 gives 20 / 5 / 0.5 = 8.
  const double soft = ((100.0 - value) * Layer()->Scale() / 5.0) / ratio->across;
  if (std::isfinite(soft)) brushInfo_->BrushHardness(static_cast<float>(soft));
}

void PhotoEraser::SetOpacity(float value) {
  // From percent to a fraction, 75 to 0.75. It needs no ratio, so it works where the sprite or
  // texture has no size.
  if (brushInfo_) brushInfo_->BrushOpacity(value / 100.0F);
}

void PhotoEraser::IsDraw(bool value) {
  if (brushInfo_) brushInfo_->IsDraw(value);
}

void PhotoEraser::StartStroke() {
  // Callers first make sure no stroke is open: overwriting one would leave its brush on the layer
  // without its End.
  brush_ = std::make_shared<Inkora::EraseBrush>(brushInfo_);
  Layer()->AddBrush(brush_);
}

void PhotoEraser::MousePressed() {
  AssertUiThread();
  if (!IsActive() || !Sprite()->IsPointerOnSprite()) return;
  brushInfo_->Released(false);
  // A second press during a stroke continues it. The press itself adds no point; the first comes
  // with a move.
  if (brush_) return;
  StartStroke();
  brush_->InProgress(true);
  Layer()->DrawNeeded();
}

void PhotoEraser::MouseMove(bool isInContact) {
  AssertUiThread();
  if (!IsActive()) return;
  // Leaving the sprite ends the stroke, and coming back still in contact opens a new one below, so
  // one drag can make two strokes.
  if (!Sprite()->IsPointerOnSprite()) {
    MouseReleased();
    return;
  }
  if (isInContact && !brush_) {
    brushInfo_->Released(false);
    StartStroke();
  }
  if (brush_) {
    if (const auto scale = ViewPerTexel()) {
      const auto point = Sprite()->MouseCurrentPointOnThis();
      auto touch = std::make_shared<Inkora::Touch>();
      // View to texture coordinates: at a ratio of 0.5 both ways the point (100, 50) becomes (200,
      // 100).
      touch->Point({static_cast<float>(point.X / scale->across), static_cast<float>(point.Y / scale->down)});
      brush_->Add(std::move(touch));
    }
  }
  Sprite()->EraseOccured(true);
}

void PhotoEraser::MouseReleased() {
  // Asks only for the record, not for IsActive, so a stroke can still be ended after its sprite
  // was disposed. A repeated call finds no brush and stops.
  if (!brushInfo_) return;
  brushInfo_->Released(true);
  if (!brush_) return;
  brush_->End();
  brush_.reset();
}

void PhotoEraser::MouseExited() { MouseReleased(); }

void PhotoEraser::Step(bool undo) {
  AssertUiThread();
  if (!IsActive() || brush_) return;
  // A second step in the same frame would run as an empty stroke pass: it would take a snapshot
  // and empty the redo list.
  if (stepBrush_ && std::ranges::find(Layer()->Brushes(), stepBrush_) != Layer()->Brushes().end()) return;
  auto brush = std::make_shared<Inkora::EraseBrush>(brushInfo_);
  // The flag is set before the brush joins the layer, so it is already on the shared record when
  // the brush is drawn.
  if (undo) {
    brushInfo_->IsUndo(true);
  } else {
    brushInfo_->IsRedo(true);
  }
  Layer()->AddBrush(brush);
  brush->End();
  // Remembered so that the next step can tell whether the layer still holds this one.
  stepBrush_ = std::move(brush);
}

void PhotoEraser::Undo() { Step(true); }
void PhotoEraser::Redo() { Step(false); }

void PhotoEraser::Reset() {
  AssertUiThread();
  if (!IsActive()) return;
  // An open stroke was made with the old record and has to end before that record is replaced.
  MouseReleased();
  const auto mask = brushInfo_->MaskImage();
  if (mask) {
    // The layer gets a copy, which keeps the mask a separate picture that later strokes can paint
    // back from.
    auto copy = mask->GetCopy(DrawingServices()->GetContext());
    resetImage_ = Inkor::UImage::CreateUImage(copy);
    Layer()->SetTexture(std::move(copy));
  }
  Sprite()->EraseOccured(false);
  // The history belongs to the picture before the reset: an undo must not bring it back.
  auto record = NewRecord();
  // The sliders are not set again here, so without these copies the new brush would no longer
  // match the values they show.
  record->IsDraw(brushInfo_->IsDraw());
  record->BrushWidth(brushInfo_->BrushWidth());
  record->BrushHardness(brushInfo_->BrushHardness());
  record->BrushOpacity(brushInfo_->BrushOpacity());
  record->BrushImage(brushInfo_->BrushImage());
  record->MaskImage(mask);
  brushInfo_ = std::move(record);
  stepBrush_.reset();
}

void PhotoEraser::Dispose() {
  // The stroke is ended rather than dropped, so the layer finishes and bakes it once.
  MouseReleased();
  stepBrush_.reset();
  // Without a record the pointer and step methods return early, and a second Dispose changes
  // nothing.
  brushInfo_.reset();
}

}  // namespace LumivaPro::Editor

PLATFORM_TYPE(LumivaPro::Editor::PhotoEraser) { type.Base<LumivaPro::Editor::EraserBase>(); }
