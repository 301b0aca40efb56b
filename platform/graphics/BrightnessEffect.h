#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/graphics/Effect.h"

namespace Platform::Graphics {

// Brightens or darkens input 0 through a transfer curve on each colour channel (straight
// values): the cubic Bézier from (0, 0) to (1, 1) whose inner control points are the black point
// and the white point. With both points on the diagonal, the defaults (0, 0) and (1, 1) among
// them, the curve is the identity. A point's x is held to 0…1 so the curve stays a function;
// its y may go beyond and the result is clamped.
class BrightnessEffect final : public Effect {
 public:
  static std::shared_ptr<BrightnessEffect> Create();

  PointF WhitePoint() const { return white_; }
  void WhitePoint(PointF value);
  PointF BlackPoint() const { return black_; }
  void BlackPoint(PointF value);

 protected:
  bool IsNeutral() const override;
  std::optional<RectI> OutputChange(std::size_t index, const RectI& changed, const RectI& inputBounds,
                                    const EffectScale& scale) const override;
  void Render(std::span<const PixelRegion> inputs, Bitmap& output, const RectI& rect,
              const EffectScale& scale) const override;

 private:
  BrightnessEffect() : Effect(1) {}
  PointF white_{1, 1};
  PointF black_{0, 0};
  // The curve depends on the two points alone: made at the first render after they change.
  mutable std::optional<std::array<std::uint8_t, 256>> table_;
};

}  // namespace Platform::Graphics
