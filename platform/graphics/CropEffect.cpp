/*
 * Crops an image by shrinking its output bounds: OutputRect intersects the input's bounds with the
 * crop in pixels, and Render copies unchanged the rows of the rectangle it is handed. The crop is
 * kept unscaled and turned into pixels on each call, so one effect serves different scales. An
 * edge at infinity leaves its side open.
 */
#include "platform/graphics/CropEffect.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/graphics/GraphicsException.h"
#include "platform/graphics/RenderThreads.h"
#include "platform/graphics/detail/Pointwise.h"
#include "platform/graphics/detail/Rects.h"

namespace Platform::Graphics {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

}  // namespace

// Starts open on all four sides, the state that IsNeutral looks for.
CropEffect::CropEffect() : Effect(1), rectangle_{-kInfinity, -kInfinity, kInfinity, kInfinity} {}

std::shared_ptr<CropEffect> CropEffect::Create() { return std::shared_ptr<CropEffect>(new CropEffect()); }

void CropEffect::Rectangle(const RectF& value) {
  for (float v : {value.left, value.top, value.right, value.bottom}) {
    // A NaN edge has no pixel to round to, so it is refused before the stored rectangle changes.
    if (std::isnan(v)) throw GraphicsException(ErrorCode::InvalidArgument, "A crop edge is not a number");
  }
  Update(rectangle_, value);
}

bool CropEffect::IsNeutral() const {
  return rectangle_.left == -kInfinity && rectangle_.top == -kInfinity && rectangle_.right == kInfinity &&
         rectangle_.bottom == kInfinity;
}

RectI CropEffect::OutputRect(std::span<const RectI> inputs, const EffectScale& scale) const {
  // In the default rounding mode ties go to the even number: at scale 1.5 an edge of 3 gives 4.5
  // and becomes 4, while 5 gives 7.5 and becomes 8.
  const auto edge = [](double v) { return detail::ClampToInt(std::nearbyint(v)); };
  const RectI crop{edge(static_cast<double>(rectangle_.left) * scale.x), edge(static_cast<double>(rectangle_.top) * scale.y),
                   edge(static_cast<double>(rectangle_.right) * scale.x), edge(static_cast<double>(rectangle_.bottom) * scale.y)};
  return detail::Intersect(inputs[0], crop);
}

void CropEffect::Render(std::span<const PixelRegion> inputs, Bitmap& output, const RectI& rect,
                        const EffectScale&) const {
  const auto width = static_cast<std::int32_t>(rect.Width());
  RenderThreads::For(rect.top, rect.bottom, 32, [&](std::int32_t y0, std::int32_t y1) {
    // Each call has its own scratch row, since calls for different bands of rows may run at the
    // same time.
    std::vector<std::uint8_t> scratch(4 * std::size_t(width));
    for (std::int32_t y = y0; y < y1; ++y) {
      std::memcpy(detail::OutputRow(output, rect, y), detail::RowPixels(inputs[0], rect.left, y, width, scratch.data()),
                  4 * std::size_t(width));
    }
  });
}

// Each output pixel reads the inputs at that pixel only.
std::optional<RectI> CropEffect::OutputChange(std::size_t, const RectI& changed, const RectI&,
                                    const EffectScale&) const {
  return changed;
}

}  // namespace Platform::Graphics
