/*
 * Blurs by a Gaussian in two forms: an effect node over colour pixels and a direct call over
 * alpha-only bitmaps. Both scale a deviation in DIPs to pixels on each axis and leave the
 * filtering to detail::GaussianBlur, with the border mode choosing what lies beyond the input's
 * edges. The effect runs whole lines over its entire input, while the alpha form runs windowed
 * lines.
 */
#include "platform/graphics/GaussianBlurEffect.h"

#include <algorithm>

#include "platform/graphics/GraphicsException.h"
#include "platform/graphics/detail/BlurKernels.h"
#include "platform/graphics/detail/Checks.h"
#include "platform/graphics/detail/Rects.h"

namespace Platform::Graphics {

std::shared_ptr<GaussianBlurEffect> GaussianBlurEffect::Create() {
  return std::shared_ptr<GaussianBlurEffect>(new GaussianBlurEffect());
}

void GaussianBlurEffect::StandardDeviation(float value) {
  // Finiteness is checked first because std::clamp would let a NaN through. Update compares the
  // clamped value, so 300 followed by 400 stores 250 once and leaves the cached output valid.
  Update(sigma_, std::clamp(detail::Finite(value, "The standard deviation"), 0.0f, 250.0f));
}

RectI GaussianBlurEffect::OutputRect(std::span<const RectI> inputs, const EffectScale& scale) const {
  if (border_ == Graphics::BorderMode::Hard) return inputs[0];
  // Each axis gets its own reach in pixels: at a scale of 2 by 1, a deviation of 3 counts as 6
  // across and 3 down.
  return detail::Inflate(inputs[0], detail::GaussianReach(sigma_ * scale.x),
                         detail::GaussianReach(sigma_ * scale.y));
}

// All of it: each line's recursion runs from the input's edge, so that a part equals the whole.
RectI GaussianBlurEffect::InputRect(std::size_t, const RectI&, const RectI& inputBounds, const EffectScale&) const {
  return inputBounds;
}

void GaussianBlurEffect::Render(std::span<const PixelRegion> inputs, Bitmap& output, const RectI& rect,
                                const EffectScale& scale) const {
  const PixelRegion& in = inputs[0];
  // An empty input has no first pixel to take the address of, so the blur is given an empty plane.
  const detail::Plane plane = in.IsEmpty() ? detail::Plane{}
                                           : detail::Plane{in.At(in.rect.left, in.rect.top),
                                                           in.bitmap->Stride(), in.rect};
  detail::GaussianBlur(plane, {output.Bits(), output.Stride(), rect}, 4, sigma_ * scale.x,
                       sigma_ * scale.y,
                       border_ == Graphics::BorderMode::Hard ? detail::BlurEdges::Clamp
                                                             : detail::BlurEdges::Transparent,
                       detail::BlurLines::Whole);
}

void BlurAlpha(const Bitmap& source, float sigma, BorderMode border, Bitmap& destination,
               PointI origin, const RectI& rect) {
  if (!source.IsAlphaOnly() || !destination.IsAlphaOnly()) {
    throw GraphicsException(ErrorCode::InvalidArgument, "The blur of an alpha mask needs alpha-only bitmaps");
  }
  // Checked before the empty-rectangle return, so a deviation that is not finite fails even when
  // there is nothing to write.
  const float deviation = std::clamp(detail::Finite(sigma, "The standard deviation"), 0.0f, 250.0f);
  if (rect.IsEmpty()) return;
  const SizeU size = destination.PixelSize();
  // Doubles keep these differences and sums from overflowing 32-bit coordinates. With rect.left 10
  // and origin.x 4, writing starts at column 6, and a width of 20 needs a destination at least 26
  // wide.
  const double left = double(rect.left) - origin.x, top = double(rect.top) - origin.y;
  if (left < 0 || top < 0 || left + double(rect.Width()) > size.width ||
      top + double(rect.Height()) > size.height) {
    throw GraphicsException(ErrorCode::InvalidArgument, "The blurred rectangle lies outside the destination");
  }
  const SizeU from = source.PixelSize();
  const detail::Plane in{source.Bits(), source.Stride(),
                         RectI{0, 0, static_cast<std::int32_t>(from.width), static_cast<std::int32_t>(from.height)}};
  std::uint8_t* out = destination.Bits() + std::size_t{destination.Stride()} * static_cast<std::size_t>(top) +
                      static_cast<std::size_t>(left);
  // The source's DPI sets the scale, not the destination's: a deviation of 3 at 144 DPI is 4.5
  // pixels.
  const float sx = deviation * source.DpiX() / 96, sy = deviation * source.DpiY() / 96;
  detail::GaussianBlur(from.width && from.height ? in : detail::Plane{}, {out, destination.Stride(), rect}, 1, sx, sy,
                       border == BorderMode::Hard ? detail::BlurEdges::Clamp : detail::BlurEdges::Transparent,
                       detail::BlurLines::Windowed);
  // The pixels were written through a raw pointer, so the bitmap has to be told.
  destination.MarkDirty();
}

// Not carried through: the recursion carries every input pixel along its whole row and column,
// so a change anywhere may move the last bit of any output pixel.
std::optional<RectI> GaussianBlurEffect::OutputChange(std::size_t, const RectI&, const RectI&, const EffectScale&) const {
  return std::nullopt;
}

}  // namespace Platform::Graphics
