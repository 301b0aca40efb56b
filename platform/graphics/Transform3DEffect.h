#pragma once

#include <memory>

#include "platform/graphics/Effect.h"
#include "platform/graphics/Matrix4x4.h"

namespace Platform::Graphics {

// Input 0 placed by a 4×4 transform of its plane (DIPs, row vectors, divided by w), sampled
// bilinearly by default, transparent beyond its edges and behind the viewer.
class Transform3DEffect final : public Effect {
 public:
  static std::shared_ptr<Transform3DEffect> Create();

  const Matrix4x4& TransformMatrix() const { return matrix_; }
  // Fails with InvalidArgument for a value that is not finite.
  void TransformMatrix(const Matrix4x4& value);
  InterpolationMode Interpolation() const { return interpolation_; }
  void Interpolation(InterpolationMode value) { Update(interpolation_, value); }

 protected:
  bool IsNeutral() const override { return matrix_ == Matrix4x4{}; }
  std::optional<PointI> AsTranslation(const EffectScale& scale) const override;
  RectI OutputRect(std::span<const RectI> inputs, const EffectScale& scale) const override;
  RectI InputRect(std::size_t index, const RectI& output, const RectI& inputBounds,
                  const EffectScale& scale) const override;
  std::optional<RectI> OutputChange(std::size_t index, const RectI& changed, const RectI& inputBounds,
                                    const EffectScale& scale) const override;
  void Render(std::span<const PixelRegion> inputs, Bitmap& output, const RectI& rect,
              const EffectScale& scale) const override;

 private:
  Transform3DEffect() : Effect(1) {}
  Matrix4x4 matrix_;
  InterpolationMode interpolation_ = InterpolationMode::Linear;
};

}  // namespace Platform::Graphics
