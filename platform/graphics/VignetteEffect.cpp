#include "platform/graphics/VignetteEffect.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/graphics/RenderThreads.h"
#include "platform/graphics/detail/Checks.h"
#include "platform/graphics/detail/Pointwise.h"

namespace Platform::Graphics {

std::shared_ptr<VignetteEffect> VignetteEffect::Create() { return std::shared_ptr<VignetteEffect>(new VignetteEffect()); }

void VignetteEffect::Color(const ColorF& value) {
  detail::FiniteColor(value, "A vignette colour channel");
  Update(color_, value);
}

void VignetteEffect::TransitionSize(float value) {
  Update(transition_, std::clamp(detail::Finite(value, "The transition size"), 0.0f, 1.0f));
}

void VignetteEffect::Strength(float value) {
  Update(strength_, std::clamp(detail::Finite(value, "Strength"), 0.0f, 1.0f));
}

void VignetteEffect::Render(std::span<const PixelRegion> inputs, Bitmap& output, const RectI& rect,
                            const EffectScale& scale) const {
  const RectI bounds = BoundsOf(Input(0).get(), scale);
  const double cx = (static_cast<double>(bounds.left) + bounds.right) / 2, cy = (static_cast<double>(bounds.top) + bounds.bottom) / 2;
  const double hx = std::max(1.0, bounds.Width() / 2.0), hy = std::max(1.0, bounds.Height() / 2.0);
  const double inner = 1.0 - transition_;
  const double colour[3] = {std::clamp(color_.b, 0.0f, 1.0f) * std::clamp(color_.a, 0.0f, 1.0f),
                            std::clamp(color_.g, 0.0f, 1.0f) * std::clamp(color_.a, 0.0f, 1.0f),
                            std::clamp(color_.r, 0.0f, 1.0f) * std::clamp(color_.a, 0.0f, 1.0f)};
  const auto width = static_cast<std::int32_t>(rect.Width());
  RenderThreads::For(rect.top, rect.bottom, 8, [&](std::int32_t y0, std::int32_t y1) {
    std::vector<std::uint8_t> scratch(4 * std::size_t(width));
    for (std::int32_t y = y0; y < y1; ++y) {
      const std::uint8_t* src = detail::RowPixels(inputs[0], rect.left, y, width, scratch.data());
      std::uint8_t* dst = detail::OutputRow(output, rect, y);
      const double v = (y + 0.5 - cy) / hy;
      // Well inside the inner ellipse the weight is 0 and a pixel stays as it is; near its edge
      // the exact test below decides.
      const double clear = inner * inner * (1 - 1e-9);
      for (std::int32_t i = 0; i < width; ++i) {
        const double u = (rect.left + i + 0.5 - cx) / hx;
        if (inner > 0 && (u * u + v * v) / 2 < clear) {
          std::memcpy(dst + 4 * i, src + 4 * i, 4);
          continue;
        }
        const double rho = std::sqrt((u * u + v * v) / 2);
        const double t = std::clamp((rho - inner) / (1 - inner), 0.0, 1.0);
        const double weight = strength_ * t * t * (3 - 2 * t);
        const std::uint8_t* p = src + 4 * i;
        std::uint8_t* q = dst + 4 * i;
        for (int c = 0; c < 3; ++c) {
          q[c] = static_cast<std::uint8_t>(detail::RoundHalfAway((1 - weight) * p[c] + weight * colour[c] * p[3]));
        }
        q[3] = p[3];
      }
    }
  });
}

// Each pixel reads the input at that pixel only. The weights follow the input's bounds, but bounds
// that moved are reported as changed over both, which is all of this output.
std::optional<RectI> VignetteEffect::OutputChange(std::size_t, const RectI& changed, const RectI&,
                                                  const EffectScale&) const {
  return changed;
}

}  // namespace Platform::Graphics
