/*
 * Declares an effect that moves, scales, rotates or skews its one input. The setters store values
 * through Update, and the protected overrides read them when the effect is evaluated. The matrix
 * stays in DIPs and is converted to pixels on each call, so one effect object can serve different
 * scales.
 */
#pragma once

#include <memory>

#include "platform/graphics/Effect.h"
#include "platform/graphics/Matrix3x2.h"
#include "platform/graphics/Matrix4x4.h"

namespace Platform::Graphics {

// Input 0 placed by a 2D affine transform (DIPs), sampled bilinearly by default, transparent
// beyond its edges.
class AffineTransform2DEffect final : public Effect {
 public:
  static std::shared_ptr<AffineTransform2DEffect> Create();

  const Matrix3x2& TransformMatrix() const { return matrix_; }
  // Fails with InvalidArgument for a value that is not finite.
  void TransformMatrix(const Matrix3x2& value);
  InterpolationMode Interpolation() const { return interpolation_; }
  void Interpolation(InterpolationMode value) { Update(interpolation_, value); }

 protected:
  // The interpolation mode plays no part here: under an identity matrix samples fall on pixel
  // centres, where it makes no difference.
  bool IsNeutral() const override { return matrix_.IsIdentity(); }
  std::optional<PointI> AsTranslation(const EffectScale& scale) const override;
  RectI OutputRect(std::span<const RectI> inputs, const EffectScale& scale) const override;
  RectI InputRect(std::size_t index, const RectI& output, const RectI& inputBounds,
                  const EffectScale& scale) const override;
  std::optional<RectI> OutputChange(std::size_t index, const RectI& changed, const RectI& inputBounds,
                                    const EffectScale& scale) const override;
  void Render(std::span<const PixelRegion> inputs, Bitmap& output, const RectI& rect,
              const EffectScale& scale) const override;

 private:
  // Private, so that instances come from Create and are held by a shared_ptr. The 1 matches the
  // overrides, which read inputs[0] alone.
  AffineTransform2DEffect() : Effect(1) {}
  Matrix4x4 Lifted(const EffectScale& scale) const;
  Matrix3x2 matrix_;
  InterpolationMode interpolation_ = InterpolationMode::Linear;
};

}  // namespace Platform::Graphics
