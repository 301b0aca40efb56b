/*
 * Places an image through a 4×4 matrix, leaving the mapping and sampling to shared warp helpers.
 * The matrix is stored in DIPs and converted by InPixels for the scale of each call, so bounds,
 * source area and rendering must all use that same conversion to agree.
 */
#include "platform/graphics/Transform3DEffect.h"

#include "platform/graphics/detail/Checks.h"
#include "platform/graphics/detail/EffectWarp.h"
#include "platform/graphics/detail/Rects.h"

namespace Platform::Graphics {

std::shared_ptr<Transform3DEffect> Transform3DEffect::Create() {
  return std::shared_ptr<Transform3DEffect>(new Transform3DEffect());
}

void Transform3DEffect::TransformMatrix(const Matrix4x4& value) {
  // Every entry is checked before Update, so a refused matrix leaves the old one in place.
  for (const auto& row : value.m) {
    for (float v : row) detail::Finite(v, "A transform entry");
  }
  Update(matrix_, value);
}

// The answer depends on the scale: a move of half a DIP is one whole pixel at 192 DPI.
std::optional<PointI> Transform3DEffect::AsTranslation(const EffectScale& scale) const {
  return detail::WholePixelMove(detail::InPixels(matrix_, scale));
}

RectI Transform3DEffect::OutputRect(std::span<const RectI> inputs, const EffectScale& scale) const {
  return detail::WarpedBounds(inputs[0], detail::InPixels(matrix_, scale));
}

RectI Transform3DEffect::InputRect(std::size_t, const RectI& output, const RectI& inputBounds,
                                   const EffectScale& scale) const {
  return detail::WarpSource(output, inputBounds, detail::InPixels(matrix_, scale));
}

void Transform3DEffect::Render(std::span<const PixelRegion> inputs, Bitmap& output, const RectI& rect,
                               const EffectScale& scale) const {
  detail::WarpRegion(inputs[0], detail::InPixels(matrix_, scale), output, rect, interpolation_);
}

// Where the changed pixels land, with the interpolation's reach around them.
std::optional<RectI> Transform3DEffect::OutputChange(std::size_t, const RectI& changed, const RectI&,
                                    const EffectScale& scale) const {
  // Inflated before the warp, so the margin grows with the image: at tenfold enlargement 2 input
  // pixels cover 20 output pixels.
  return detail::WarpedBounds(detail::Inflate(changed, 2, 2), detail::InPixels(matrix_, scale));
}

}  // namespace Platform::Graphics
