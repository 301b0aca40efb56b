#pragma once

namespace Inkora {

// The engine's own effects (tiny planet, Sobel, run-out, radial stretch, LUT). Registration is
// process-wide and may be repeated: the drawing context calls Register when it sets up its
// devices, after which brushes create the effects by their ids.
class CustomEffects {
 public:
  static void Register();
};

}  // namespace Inkora
