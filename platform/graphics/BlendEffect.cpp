/*
 * Blends two inputs into the output with the chosen mode, one row at a time. Render lets
 * RenderThreads split the rows, fetches the backdrop and source rows at the same pixels and leaves
 * the arithmetic to the row kernel. The mode is the only state of its own, and it is checked when
 * set, so Render uses it unchecked.
 */
#include "platform/graphics/BlendEffect.h"

#include <vector>

#include "platform/graphics/GraphicsException.h"
#include "platform/graphics/RenderThreads.h"
#include "platform/graphics/detail/BlendKernels.h"
#include "platform/graphics/detail/Pointwise.h"
#include "platform/graphics/detail/Rects.h"

namespace Platform::Graphics {

std::shared_ptr<BlendEffect> BlendEffect::Create() { return std::shared_ptr<BlendEffect>(new BlendEffect()); }

void BlendEffect::Mode(BlendMode value) {
  const int index = static_cast<int>(value);
  // A cast can put any integer into the enum. 0 to 25 pass; 26 throws before Update, so the mode
  // in force stays.
  if (index < 0 || index >= BlendModeCount) {
    throw GraphicsException(ErrorCode::InvalidArgument, "Unknown blend mode " + std::to_string(index));
  }
  Update(mode_, value);
}

RectI BlendEffect::OutputRect(std::span<const RectI> inputs, const EffectScale&) const {
  return detail::Union(inputs[0], inputs[1]);
}

void BlendEffect::Render(std::span<const PixelRegion> inputs, Bitmap& output, const RectI& rect,
                         const EffectScale&) const {
  const auto width = static_cast<std::int32_t>(rect.Width());
  RenderThreads::For(rect.top, rect.bottom, 8, [&](std::int32_t y0, std::int32_t y1) {
    // Allocated inside the callback, so no two row ranges share it. The first half is room for a
    // backdrop row, the second for a source row: at width 100 the source half starts at byte 400,
    // and both rows can be held at once.
    std::vector<std::uint8_t> scratch(8 * std::size_t(width));
    for (std::int32_t y = y0; y < y1; ++y) {
      const std::uint8_t* backdrop = detail::RowPixels(inputs[0], rect.left, y, width, scratch.data());
      const std::uint8_t* source = detail::RowPixels(inputs[1], rect.left, y, width, scratch.data() + 4 * std::size_t(width));
      detail::BlendRow(mode_, backdrop, source, detail::OutputRow(output, rect, y), width, rect.left, y);
    }
  });
}

// Each output pixel reads the inputs at that pixel only.
std::optional<RectI> BlendEffect::OutputChange(std::size_t, const RectI& changed, const RectI&,
                                    const EffectScale&) const {
  return changed;
}

}  // namespace Platform::Graphics
