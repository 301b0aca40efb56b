#pragma once

#include <memory>

#include "platform/graphics/Effect.h"

namespace Platform::Graphics {

// Multiplies each channel of input 0 (straight values, alpha included) by the colour's; white
// leaves it unchanged. Channels above 1 are allowed and clamp only when stored.
class TintEffect final : public Effect {
 public:
  static std::shared_ptr<TintEffect> Create();

  const ColorF& Color() const { return color_; }
  void Color(const ColorF& value);

 protected:
  bool IsNeutral() const override { return color_ == ColorF{1, 1, 1, 1}; }
  std::optional<ColorMatrix> AsColorMatrix() const override;

 private:
  TintEffect() : Effect(1) {}
  ColorF color_{1, 1, 1, 1};
};

}  // namespace Platform::Graphics
