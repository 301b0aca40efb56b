#pragma once

#include <string>

#include "editor/document/CanvasSize.h"

namespace LumivaPro::Models {

// The share dialog's output size: a percentage of the source's area, aspect kept, judged
// against a limit of 4,194,304 pixels.
class ImageQuality {
 public:
  using CanvasSize = LumivaPro::Editor::CanvasSize;

  explicit ImageQuality(CanvasSize sourceSize) : SourceSize(sourceSize), CurrentSize(sourceSize) {}

  CanvasSize SourceSize;
  CanvasSize CurrentSize;

  // The whole part of the current area is above the limit.
  bool IsBigger() const;
  // The percentage of the current area that fits into the limit.
  float CalculateMaxFreePrecent() const;
  // Resizes the current size to `percentage` of the source's area. A source without area gives
  // 0 × 0 instead of a division by zero.
  void CalculateSize(float percentage);
  // The whole parts of the current width and height, "1920 x 1080".
  std::string ToString() const;
};

}  // namespace LumivaPro::Models
