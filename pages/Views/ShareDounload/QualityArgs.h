#pragma once

#include "editor/document/CanvasSize.h"
#include "platform/runtime/Event.h"

namespace LumivaPro::Views::ShareDounload {

// The save-as panel's choice: the output size, the canvas size it was worked out from and the
// slider's share of the canvas's area in percent.
class QualityArgs : public Platform::Runtime::EventArgs {
 public:
  QualityArgs(Editor::CanvasSize sourceSize, Editor::CanvasSize currentSize, float percent)
      : sourceSize_(sourceSize), currentSize_(currentSize), percent_(percent) {}

  Editor::CanvasSize CurrentSize() const noexcept { return currentSize_; }
  Editor::CanvasSize SourceSize() const noexcept { return sourceSize_; }
  float Percent() const noexcept { return percent_; }

 private:
  Editor::CanvasSize sourceSize_;
  Editor::CanvasSize currentSize_;
  float percent_;
};

}  // namespace LumivaPro::Views::ShareDounload
