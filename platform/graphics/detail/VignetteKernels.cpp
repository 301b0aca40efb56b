#include "platform/graphics/detail/VignetteKernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/graphics/RenderThreads.h"
#include "platform/graphics/detail/Pointwise.h"
#include "platform/graphics/detail/SimdKernels.h"

namespace Platform::Graphics::detail {
namespace {

// Pixels 0 … count - 1 of a row at offset v, uu[i] being u² of pixel i; the vector kernels
// follow this operation for operation.
void VignetteSpanPlain(const std::uint8_t* src, std::uint8_t* dst, const double* uu, std::int32_t count, double v,
                       const VignetteShape& shape) {
  const double inner = shape.inner;
  // Well inside the inner ellipse the weight is 0 and a pixel stays as it is; near its edge
  // the exact test below decides.
  const double clear = inner * inner * (1 - 1e-9);
  for (std::int32_t i = 0; i < count; ++i) {
    if (inner > 0 && (uu[i] + v * v) / 2 < clear) {
      std::memcpy(dst + 4 * i, src + 4 * i, 4);
      continue;
    }
    const double rho = std::sqrt((uu[i] + v * v) / 2);
    const double t = std::clamp((rho - inner) / (1 - inner), 0.0, 1.0);
    const double weight = shape.strength * t * t * (3 - 2 * t);
    const std::uint8_t* p = src + 4 * i;
    std::uint8_t* q = dst + 4 * i;
    for (int c = 0; c < 3; ++c) {
      q[c] = static_cast<std::uint8_t>(RoundHalfAway((1 - weight) * p[c] + weight * shape.colour[c] * p[3]));
    }
    q[3] = p[3];
  }
}

template <bool Fast>
void VignetteRows(const PixelRegion& in, Bitmap& output, const RectI& rect, const VignetteShape& shape) {
  const auto width = static_cast<std::int32_t>(rect.Width());
  const auto span = Kernels().vignetteSpan;
  // u² of every column, the same for every row.
  std::vector<double> across(static_cast<std::size_t>(width));
  for (std::int32_t i = 0; i < width; ++i) {
    const double u = (rect.left + i + 0.5 - shape.cx) / shape.hx;
    across[static_cast<std::size_t>(i)] = u * u;
  }
  RenderThreads::For(rect.top, rect.bottom, 8, [&](std::int32_t y0, std::int32_t y1) {
    std::vector<std::uint8_t> scratch(4 * std::size_t(width));
    for (std::int32_t y = y0; y < y1; ++y) {
      const std::uint8_t* src = RowPixels(in, rect.left, y, width, scratch.data());
      std::uint8_t* dst = OutputRow(output, rect, y);
      const double v = (y + 0.5 - shape.cy) / shape.hy;
      const std::int32_t done = Fast ? span(src, dst, across.data(), width, v, shape) : 0;
      VignetteSpanPlain(src + 4 * std::size_t(done), dst + 4 * std::size_t(done), across.data() + done, width - done, v,
                        shape);
    }
  });
}

}  // namespace

void VignettePixels(const PixelRegion& in, Bitmap& out, const RectI& rect, const VignetteShape& shape) {
  VignetteRows<true>(in, out, rect, shape);
}

void VignettePixelsReference(const PixelRegion& in, Bitmap& out, const RectI& rect, const VignetteShape& shape) {
  VignetteRows<false>(in, out, rect, shape);
}

}  // namespace Platform::Graphics::detail
