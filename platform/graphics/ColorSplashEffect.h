#pragma once

#include <cstdint>
#include <memory>

#include "platform/graphics/EffectDefinition.h"
#include "platform/graphics/EffectId.h"

namespace Platform::Graphics {

// The colour-splash effect, created by its id through EffectRegistry: input 0 keeps its colour
// where its hue lies in one of three ranges and turns grey or sepia elsewhere.
// Properties (floats, by index): 0–2 the lower ends of ranges 1–3, 3–5 their upper ends, hues
// 0…1; a range with a negative end is off (all are at first), and one whose lower end is above
// its upper end wraps through red. 6 the mode m: the rest is grey for m ≤ 1, sepia for m ≥ 2,
// a mix in between.
// A pixel's hue is the picker's: with r ≥ g ≥ b after sorting (k tracking the swaps),
// |k + (g − b) / (6 (r − min) + 1e-20)|. Grey is 0.299 r + 0.587 g + 0.114 b; sepia the usual
// matrix (0.393, 0.769, 0.189 / 0.349, 0.686, 0.168 / 0.272, 0.534, 0.131), clamped. Alpha stays.
class ColorSplashEffect {
 public:
  static constexpr EffectId Id{"31E5C0B3-7D59-4C5D-8950-215CB1261FA2"};
  enum Property : std::uint32_t { Min1, Min2, Min3, Max1, Max2, Max3, Mode };

  static std::shared_ptr<const EffectDefinition> Definition();
  // The hue of a straight colour in bytes, as the picker computes it: red 0, green 1/3, blue 2/3.
  static double HueOf(int r, int g, int b);
};

}  // namespace Platform::Graphics
