/*
 * Multiplies a picture by the alpha of a mask, one row at a time. OutputRect limits the work to
 * the area both inputs cover, and Render splits that area into bands of rows for RenderThreads.
 * Each band fetches matching rows of picture and mask and composites them straight into the
 * output.
 */
#include "platform/graphics/AlphaMaskEffect.h"

#include <vector>

#include "platform/graphics/RenderThreads.h"
#include "platform/graphics/detail/BlendKernels.h"
#include "platform/graphics/detail/Pointwise.h"
#include "platform/graphics/detail/Rects.h"

namespace Platform::Graphics {

std::shared_ptr<AlphaMaskEffect> AlphaMaskEffect::Create() {
  return std::shared_ptr<AlphaMaskEffect>(new AlphaMaskEffect());
}

// Outside either input the product would be transparent, so only the overlap is reported.
RectI AlphaMaskEffect::OutputRect(std::span<const RectI> inputs, const EffectScale&) const {
  return detail::Intersect(inputs[0], inputs[1]);
}

void AlphaMaskEffect::Render(std::span<const PixelRegion> inputs, Bitmap& output, const RectI& rect,
                             const EffectScale&) const {
  const auto width = static_cast<std::int32_t>(rect.Width());
  RenderThreads::For(rect.top, rect.bottom, 8, [&](std::int32_t y0, std::int32_t y1) {
    // Each band has its own scratch, so bands share no buffer. It holds two rows of 4 bytes per
    // pixel: for a width of 100 it is 800 bytes, with the mask's half starting at byte 400.
    std::vector<std::uint8_t> scratch(8 * std::size_t(width));
    for (std::int32_t y = y0; y < y1; ++y) {
      const std::uint8_t* picture = detail::RowPixels(inputs[0], rect.left, y, width, scratch.data());
      const std::uint8_t* mask = detail::RowPixels(inputs[1], rect.left, y, width, scratch.data() + 4 * std::size_t(width));
      // Destination-in: the picture where the mask is, weighted by its alpha.
      detail::CompositeRow(CompositeMode::DestinationIn, picture, mask, detail::OutputRow(output, rect, y), width);
    }
  });
}

// Each output pixel reads the inputs at that pixel only.
std::optional<RectI> AlphaMaskEffect::OutputChange(std::size_t, const RectI& changed, const RectI&,
                                    const EffectScale&) const {
  return changed;
}

}  // namespace Platform::Graphics
