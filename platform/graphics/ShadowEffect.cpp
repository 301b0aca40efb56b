#include "platform/graphics/ShadowEffect.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/graphics/RenderThreads.h"
#include "platform/graphics/detail/BlurKernels.h"
#include "platform/graphics/detail/Checks.h"
#include "platform/graphics/detail/Pointwise.h"
#include "platform/graphics/detail/Rects.h"

namespace Platform::Graphics {

std::shared_ptr<ShadowEffect> ShadowEffect::Create() { return std::shared_ptr<ShadowEffect>(new ShadowEffect()); }

void ShadowEffect::BlurStandardDeviation(float value) {
  Update(sigma_, std::clamp(detail::Finite(value, "The standard deviation"), 0.0f, 250.0f));
}

void ShadowEffect::Color(const ColorF& value) {
  detail::FiniteColor(value, "A shadow colour channel");
  if (!(value == color_)) shade_.reset();
  Update(color_, value);
}

RectI ShadowEffect::OutputRect(std::span<const RectI> inputs, const EffectScale& scale) const {
  return detail::Inflate(inputs[0], detail::GaussianReach(sigma_ * scale.x),
                         detail::GaussianReach(sigma_ * scale.y));
}

// All of it: the blur's recursion runs from the input's edge, so that a part equals the whole.
RectI ShadowEffect::InputRect(std::size_t, const RectI&, const RectI& inputBounds, const EffectScale&) const {
  return inputBounds;
}

void ShadowEffect::Render(std::span<const PixelRegion> inputs, Bitmap& output, const RectI& rect,
                          const EffectScale& scale) const {
  if (!shade_) {
    // The colour at every alpha, premultiplied.
    std::array<std::uint32_t, 256> shade{};
    const auto unit = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    const double a = unit(color_.a);
    for (int alpha = 0; alpha < 256; ++alpha) {
      const double k = a * alpha;
      const auto channel = [&](float c) { return static_cast<std::uint32_t>(std::lround(unit(c) * k)); };
      shade[alpha] = channel(color_.b) | channel(color_.g) << 8 | channel(color_.r) << 16 |
                     static_cast<std::uint32_t>(std::lround(k)) << 24;
    }
    shade_ = shade;
  }
  const auto& shade = *shade_;
  const PixelRegion& in = inputs[0];
  // The whole input, never a window of it: a window's edge would start the recursion elsewhere.
  const RectI source = in.IsEmpty() ? RectI{} : in.rect;
  std::vector<std::uint8_t> alpha(std::size_t(source.Width()) * source.Height());
  for (std::int32_t y = source.top; y < source.bottom; ++y) {
    const std::uint8_t* p = in.At(source.left, y);
    std::uint8_t* q = alpha.data() + std::size_t(y - source.top) * source.Width();
    for (std::int64_t x = 0; x < source.Width(); ++x) q[x] = p[4 * x + 3];
  }
  std::vector<std::uint8_t> blurred(std::size_t(rect.Width()) * rect.Height());
  detail::GaussianBlur({alpha.data(), std::size_t(source.Width()), source},
                       {blurred.data(), std::size_t(rect.Width()), rect}, 1, sigma_ * scale.x,
                       sigma_ * scale.y, detail::BlurEdges::Transparent, detail::BlurLines::Whole);
  RenderThreads::For(rect.top, rect.bottom, 16, [&](std::int32_t y0, std::int32_t y1) {
    for (std::int32_t y = y0; y < y1; ++y) {
      const std::uint8_t* src = blurred.data() + std::size_t(y - rect.top) * rect.Width();
      std::uint8_t* dst = detail::OutputRow(output, rect, y);
      for (std::int64_t x = 0; x < rect.Width(); ++x) std::memcpy(dst + 4 * x, &shade[src[x]], 4);
    }
  });
}

// Not carried through: the recursion carries every input pixel along its whole row and column,
// so a change anywhere may move the last bit of any output pixel.
std::optional<RectI> ShadowEffect::OutputChange(std::size_t, const RectI&, const RectI&, const EffectScale&) const {
  return std::nullopt;
}

}  // namespace Platform::Graphics
