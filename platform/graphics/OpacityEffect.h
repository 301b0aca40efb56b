#pragma once

#include <memory>

#include "platform/graphics/Effect.h"

namespace Platform::Graphics {

// Input 0 with its alpha multiplied by the opacity, clamped to 0…1.
class OpacityEffect final : public Effect {
 public:
  static std::shared_ptr<OpacityEffect> Create();

  float Opacity() const { return opacity_; }
  void Opacity(float value);

 protected:
  bool IsNeutral() const override { return opacity_ == 1; }
  std::optional<ColorMatrix> AsColorMatrix() const override { return ColorMatrix::Scale(1, 1, 1, opacity_); }

 private:
  OpacityEffect() : Effect(1) {}
  float opacity_ = 1;
};

}  // namespace Platform::Graphics
