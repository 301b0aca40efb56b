/*
 * Keeps the canvas's scale and fitted size in file-level variables, so sprites read one shared
 * pair.
 */
#include "editor/document/CanvasValues.h"

namespace LumivaPro::Editor {

namespace {
float scale = 1.0F;
std::optional<CanvasSize> actualSize;
}  // namespace

float CanvasValues::SwapChainScaleStatic() { return scale; }
void CanvasValues::SwapChainScaleStatic(float value) { scale = value; }

const std::optional<CanvasSize>& CanvasValues::SwapChainActualSize() { return actualSize; }
void CanvasValues::SwapChainActualSize(CanvasSize value) { actualSize = value; }

CanvasSize CanvasValues::ActualSizeOr(CanvasSize pixels) {
  // Before a fit, 1000 × 500 pixels at scale 0.5 give 500 × 250.
  if (actualSize) return *actualSize;
  return CanvasSize(pixels.Width * scale, pixels.Height * scale);
}

}  // namespace LumivaPro::Editor
