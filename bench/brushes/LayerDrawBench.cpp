// The no-brush baseline every brush figure in this program is read against.
#include "StrokeHarness.h"

namespace {

const bool layerDrawRegistered = [] {
  BrushBench::RegisterLayerDraw("LayerDraw/NoBrush");
  BrushBench::RegisterUnchangedDraw("LayerDraw/Unchanged");
  return true;
}();

}  // namespace
