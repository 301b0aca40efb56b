#pragma once

#include <memory>

#include "platform/graphics/Effect.h"

namespace Platform::Graphics {

// The blend modes, in the engine's order. Separable modes act on each channel alone; Hue,
// Saturation, Color, Luminosity, DarkerColor and LighterColor on the colour as a whole.
enum class BlendMode {
  Multiply,
  Screen,
  Darken,
  Lighten,
  Dissolve,
  ColorBurn,
  LinearBurn,
  DarkerColor,
  LighterColor,
  ColorDodge,
  LinearDodge,
  Overlay,
  SoftLight,
  HardLight,
  VividLight,
  LinearLight,
  PinLight,
  HardMix,
  Difference,
  Exclusion,
  Hue,
  Saturation,
  Color,
  Luminosity,
  Subtract,
  Division,
};
inline constexpr int BlendModeCount = 26;

// Input 1 (the source) blended onto input 0 (the backdrop) with the W3C compositing formula:
// co = cs (1 − αb) + cb (1 − αs) + αs αb B(Cb, Cs), αo = αs + αb − αs αb, where B is the mode's
// blend function of the straight colours. The output covers both inputs. Multiply by default.
class BlendEffect final : public Effect {
 public:
  static std::shared_ptr<BlendEffect> Create();

  BlendMode Mode() const { return mode_; }
  // Fails with InvalidArgument for a value outside the enumeration.
  void Mode(BlendMode value);

 protected:
  RectI OutputRect(std::span<const RectI> inputs, const EffectScale& scale) const override;
  std::optional<RectI> OutputChange(std::size_t index, const RectI& changed, const RectI& inputBounds,
                                    const EffectScale& scale) const override;
  void Render(std::span<const PixelRegion> inputs, Bitmap& output, const RectI& rect,
              const EffectScale& scale) const override;
  bool RendersOverInput() const override { return true; }

 private:
  BlendEffect() : Effect(2) {}
  BlendMode mode_ = BlendMode::Multiply;
};

}  // namespace Platform::Graphics
