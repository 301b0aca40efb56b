/*
 * Places a bitmap input by a 2D affine matrix, using the shared warp helpers for both geometry and
 * pixels. Every geometric answer and the rendering itself start from Lifted, which turns the
 * stored matrix into a 4x4 one in pixels for the scale at hand. Because they share that one
 * matrix, the rectangles reported agree with the pixels drawn.
 */
#include "platform/graphics/AffineTransform2DEffect.h"

#include "platform/graphics/GraphicsException.h"
#include "platform/graphics/detail/EffectWarp.h"
#include "platform/graphics/detail/Rects.h"

namespace Platform::Graphics {

std::shared_ptr<AffineTransform2DEffect> AffineTransform2DEffect::Create() {
  return std::shared_ptr<AffineTransform2DEffect>(new AffineTransform2DEffect());
}

void AffineTransform2DEffect::TransformMatrix(const Matrix3x2& value) {
  if (!value.IsFinite()) throw GraphicsException(ErrorCode::InvalidArgument, "The transform must be finite");
  Update(matrix_, value);
}

// The 2x2 part fills the x and y rows and the translation (m31, m32) goes to row 3, where a 4x4
// row-vector matrix keeps it. Row 2 is left as a default Matrix4x4 has it.
Matrix4x4 AffineTransform2DEffect::Lifted(const EffectScale& scale) const {
  Matrix4x4 m;
  m.m[0] = {matrix_.m11, matrix_.m12, 0, 0};
  m.m[1] = {matrix_.m21, matrix_.m22, 0, 0};
  m.m[3] = {matrix_.m31, matrix_.m32, 0, 1};
  return detail::InPixels(m, scale);
}

std::optional<PointI> AffineTransform2DEffect::AsTranslation(const EffectScale& scale) const {
  return detail::WholePixelMove(Lifted(scale));
}

RectI AffineTransform2DEffect::OutputRect(std::span<const RectI> inputs, const EffectScale& scale) const {
  return detail::WarpedBounds(inputs[0], Lifted(scale));
}

RectI AffineTransform2DEffect::InputRect(std::size_t, const RectI& output, const RectI& inputBounds,
                                         const EffectScale& scale) const {
  return detail::WarpSource(output, inputBounds, Lifted(scale));
}

void AffineTransform2DEffect::Render(std::span<const PixelRegion> inputs, Bitmap& output, const RectI& rect,
                                     const EffectScale& scale) const {
  detail::WarpRegion(inputs[0], Lifted(scale), output, rect, interpolation_);
}

// Where the changed pixels land, with the interpolation's reach around them.
std::optional<RectI> AffineTransform2DEffect::OutputChange(std::size_t, const RectI& changed, const RectI&,
                                    const EffectScale& scale) const {
  // The margin of 2 is added before the warp so that it is scaled too: under a threefold
  // enlargement it covers 6 output pixels on each side.
  return detail::WarpedBounds(detail::Inflate(changed, 2, 2), Lifted(scale));
}

}  // namespace Platform::Graphics
