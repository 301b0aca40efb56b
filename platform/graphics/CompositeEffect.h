#pragma once

#include <memory>

#include "platform/graphics/Effect.h"

namespace Platform::Graphics {

// Input 0 is the destination; each further input is composed onto the result so far with the
// Porter-Duff mode (source-over by default). Two inputs by default.
class CompositeEffect final : public Effect {
 public:
  static std::shared_ptr<CompositeEffect> Create(std::size_t inputCount = 2);

  CompositeMode Mode() const { return mode_; }
  void Mode(CompositeMode value);
  // Inputs past a new, smaller count are dropped; new ones are unset.
  void InputCount(std::size_t count) { SetInputCount(count); }
  using Effect::InputCount;

 protected:
  RectI OutputRect(std::span<const RectI> inputs, const EffectScale& scale) const override;
  std::optional<RectI> OutputChange(std::size_t index, const RectI& changed, const RectI& inputBounds,
                                    const EffectScale& scale) const override;
  void Render(std::span<const PixelRegion> inputs, Bitmap& output, const RectI& rect,
              const EffectScale& scale) const override;
  bool RendersOverInput() const override { return true; }

 private:
  explicit CompositeEffect(std::size_t inputCount) : Effect(inputCount) {}
  CompositeMode mode_ = CompositeMode::SourceOver;
};

}  // namespace Platform::Graphics
