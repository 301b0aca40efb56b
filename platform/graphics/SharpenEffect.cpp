#include "platform/graphics/SharpenEffect.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/detail/Checks.h"
#include "platform/graphics/detail/Neighbourhood.h"
#include "platform/graphics/detail/Rects.h"

namespace Platform::Graphics {

std::shared_ptr<SharpenEffect> SharpenEffect::Create() { return std::shared_ptr<SharpenEffect>(new SharpenEffect()); }

void SharpenEffect::Sharpness(float value) { Update(sharpness_, detail::Finite(value, "Sharpness")); }

void SharpenEffect::Threshold(float value) { Update(threshold_, detail::Finite(value, "The threshold")); }

RectI SharpenEffect::InputRect(std::size_t, const RectI& output, const RectI&, const EffectScale&) const {
  return detail::Inflate(output, 1, 1);
}

void SharpenEffect::Render(std::span<const PixelRegion> inputs, Bitmap& output, const RectI& rect,
                           const EffectScale&) const {
  const PixelRegion& in = inputs[0];
  const float amount = sharpness_ / 4, threshold = threshold_ * 255 * 16;
  detail::WindowRows(in, output, rect, [&](const detail::Window3x3::Cells& window, std::uint8_t* out) {
    const int alpha = window.At(0, 0, 3);
    for (int c = 0; c < 3; ++c) {
      int blur = 0;
      for (int dy = -1; dy <= 1; ++dy) {
        const int wy = dy == 0 ? 2 : 1;
        blur += wy * (window.At(-1, dy, c) + 2 * window.At(0, dy, c) + window.At(1, dy, c));
      }
      const int centre = window.At(0, 0, c);
      const int difference = 16 * centre - blur;  // in sixteenths
      const float v = std::abs(difference) > threshold ? centre + amount * difference / 16 : float(centre);
      out[c] = static_cast<std::uint8_t>(std::clamp(detail::RoundHalfAway(v), 0L, long{alpha}));
    }
    out[3] = static_cast<std::uint8_t>(alpha);
  });
}

// The kernel reaches as far each way as it reads.
std::optional<RectI> SharpenEffect::OutputChange(std::size_t index, const RectI& changed, const RectI& inputBounds,
                                    const EffectScale& scale) const {
  return InputRect(index, changed, inputBounds, scale);
}

}  // namespace Platform::Graphics
