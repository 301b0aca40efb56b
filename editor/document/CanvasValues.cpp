#include "editor/document/CanvasValues.h"

#include "platform/runtime/GlobalSlot.h"

namespace LumivaPro::Editor {

namespace {
Platform::Runtime::GlobalSlot<float> g_scale(1.0F);
Platform::Runtime::GlobalSlot<std::optional<CanvasSize>> g_actualSize;
}  // namespace

float CanvasValues::SwapChainScaleStatic() { return g_scale.Get(); }
void CanvasValues::SwapChainScaleStatic(float value) { g_scale.Set(value); }

std::optional<CanvasSize> CanvasValues::SwapChainActualSize() { return g_actualSize.Get(); }
void CanvasValues::SwapChainActualSize(CanvasSize value) { g_actualSize.Set(value); }

CanvasSize CanvasValues::ActualSizeOr(CanvasSize pixels) {
  if (const auto actual = g_actualSize.Get()) return *actual;
  const float scale = g_scale.Get();
  return CanvasSize(pixels.Width * scale, pixels.Height * scale);
}

}  // namespace LumivaPro::Editor
