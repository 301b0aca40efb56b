#pragma once

#include <memory>

#include "platform/graphics/Effect.h"

namespace Platform::Graphics {

// Stretches (above 0) or flattens (below 0) the colours of input 0 about mid-grey:
// c' = 0.5 + (c − 0.5) × (1 + contrast) on straight values. -1 gives flat grey.
class ContrastEffect final : public Effect {
 public:
  static std::shared_ptr<ContrastEffect> Create();

  float Contrast() const { return contrast_; }
  void Contrast(float value);

 protected:
  bool IsNeutral() const override { return contrast_ == 0; }
  std::optional<ColorMatrix> AsColorMatrix() const override;

 private:
  ContrastEffect() : Effect(1) {}
  float contrast_ = 0;
};

}  // namespace Platform::Graphics
