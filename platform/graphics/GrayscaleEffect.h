#pragma once

#include <memory>

#include "platform/graphics/Effect.h"

namespace Platform::Graphics {

// Input 0 in grey: each colour channel becomes 0.299 r + 0.587 g + 0.114 b.
class GrayscaleEffect final : public Effect {
 public:
  static std::shared_ptr<GrayscaleEffect> Create();

 protected:
  std::optional<ColorMatrix> AsColorMatrix() const override { return ColorMatrix::Grayscale(); }

 private:
  GrayscaleEffect() : Effect(1) {}
};

}  // namespace Platform::Graphics
