#pragma once

#include <optional>

#include "editor/document/CanvasSize.h"

namespace LumivaPro::Editor {

// The canvas view model's process-wide values, which the sprites read: they outlive one editor
// visit. Read and written on the user-interface thread.
class CanvasValues {
 public:
  // View units per engine pixel. Reads 1 until the canvas first writes it: 0 would make every
  // size divided by it infinite.
  static float SwapChainScaleStatic();
  static void SwapChainScaleStatic(float value);

  // The fitted canvas size: empty until the first fit, never emptied again.
  static std::optional<CanvasSize> SwapChainActualSize();
  static void SwapChainActualSize(CanvasSize value);
  // The fitted size, or before the first fit the swap chain's `pixels` × the scale, so that
  // sprites made before the first layout (templates, tests) still get a board to place on.
  static CanvasSize ActualSizeOr(CanvasSize pixels);
};

// The swap chain's scale, S in the sprites' size formulas.
inline float S() { return CanvasValues::SwapChainScaleStatic(); }

}  // namespace LumivaPro::Editor
