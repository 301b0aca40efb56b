#pragma once

#include "editor/document/SpriteViewModelBase.h"
#include "platform/ui/input/ManipulationModes.h"

namespace LumivaPro::Editor {

// A sprite the transform handles move: which handles show and which gestures it takes.
class TransformSpriteBase : public SpriteViewModelBase {
 public:
  using SpriteViewModelBase::SpriteViewModelBase;

  void SpriteResize(float factor) {
    Width(Width() * factor);
    Height(Height() * factor);
  }
  // A gesture step: turns, shrinks by the decreases and keeps the scale factors in step.
  void OnManipulation(Platform::UI::Point position, float rotation, float widthDecrease, float heightDecrease) {
    const float width = Width(), height = Height(), scaleX = ScaleX(), scaleY = ScaleY();
    Rotation(rotation);
    Width(Width() - widthDecrease);
    Height(Height() - heightDecrease);
    ScaleX(Width() / (width / scaleX));
    ScaleY(Height() / (height / scaleY));
    RenderSprite(position);
  }

  bool CanRotationBtn() const { return canRotationBtn_; }
  void CanRotationBtn(bool value) { SetProperty(canRotationBtn_, value, "CanRotationBtn"); }
  bool CanSkewBtn() const { return canSkewBtn_; }
  void CanSkewBtn(bool value) { SetProperty(canSkewBtn_, value, "CanSkewBtn"); }
  bool CanAlignBtn() const { return canAlignBtn_; }
  void CanAlignBtn(bool value) { SetProperty(canAlignBtn_, value, "CanAlignBtn"); }
  bool CanExpandBtn() const { return canExpandBtn_; }
  // Also sets MiddleManipulation.
  void CanExpandBtn(bool value) {
    SetProperty(canExpandBtn_, value, "CanExpandBtn");
    MiddleManipulation(value);
  }
  bool MiddleManipulation() const { return middleManipulation_; }
  void MiddleManipulation(bool value) { SetProperty(middleManipulation_, value, "MiddleManipulation"); }
  Platform::UI::ManipulationModes ManipulationMode() const { return manipulationMode_; }
  void ManipulationMode(Platform::UI::ManipulationModes value) { SetProperty(manipulationMode_, value, "ManipulationMode"); }

 private:
  bool canRotationBtn_ = false, canSkewBtn_ = false, canAlignBtn_ = false, canExpandBtn_ = false;
  bool middleManipulation_ = false;
  Platform::UI::ManipulationModes manipulationMode_ = Platform::UI::ManipulationModes::None;
};

// A sprite the transform handles do not move.
class StaticSpriteViewModel : public SpriteViewModelBase {
 public:
  using SpriteViewModelBase::SpriteViewModelBase;
  virtual void OnLoaded() {}
  // The view's centre handle was dragged to (x, y), the pointer in the sprite's view coordinates.
  virtual void EllipseManipulation(float /*x*/, float /*y*/) {}
  // Shows the centre handle.
  bool PricelVisibility() const { return pricelVisibility_; }
  void PricelVisibility(bool value) { SetProperty(pricelVisibility_, value, "PricelVisibility"); }

 private:
  bool pricelVisibility_ = false;
};

}  // namespace LumivaPro::Editor
