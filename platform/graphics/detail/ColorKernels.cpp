/*
 * Recolours premultiplied BGRA pixels by a colour matrix or by one 256-entry curve per channel,
 * and expands 8-bit alpha into BGRA. Both recolouring paths hand PointwiseRows a function for a
 * run of pixels, together with the value a fully transparent pixel turns into. The matrix
 * arithmetic works on straight colours, so each pixel is divided by its alpha first and multiplied
 * by the new alpha last.
 */
#include "platform/graphics/detail/ColorKernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/graphics/detail/Pointwise.h"
#include "platform/graphics/detail/SimdKernels.h"

namespace Platform::Graphics::detail {
namespace {

// The plain kernel for one pixel; the vector kernels do the same operations in the same order.
std::uint32_t MatrixPixel(const std::uint8_t* p, const ColorMatrix& matrix) {
  const auto& m = matrix.m;
  const float a = p[3];
  // Alpha 0 would divide by zero; its colour counts as black instead. Otherwise 64 at alpha 128
  // becomes 0.5.
  const float inverse = a > 0 ? 1.0f / a : 0.0f;
  const float b = p[0] * inverse, g = p[1] * inverse, r = p[2] * inverse;
  const float alpha = a * (1.0f / 255);
  float out[4];
  for (int c = 0; c < 4; ++c) {
    float v = m[4][c];
    v = v + r * m[0][c];
    v = v + g * m[1][c];
    v = v + b * m[2][c];
    v = v + alpha * m[3][c];
    out[c] = std::min(std::max(v, 0.0f), 1.0f);
  }
  // Colours are clamped to 1 before this scaling, so no rounded channel can exceed the new alpha
  // and the result stays premultiplied.
  const float scale = out[3] * 255;
  const auto round = [](float v) { return static_cast<std::uint32_t>(std::nearbyint(v)); };
  return round(out[2] * scale) | round(out[1] * scale) << 8 | round(out[0] * scale) << 16 |
         round(scale) << 24;
}

}  // namespace

std::uint32_t ColorMatrixPixel(std::uint32_t bgra, const ColorMatrix& m) {
  std::uint8_t p[4];
  std::memcpy(p, &bgra, 4);
  return MatrixPixel(p, m);
}

void ColorMatrixPixels(const PixelRegion& in, Bitmap& out, const RectI& rect, const ColorMatrix& m) {
  const auto span = Kernels().colorMatrixSpan;
  // With every input 0 only the matrix's offset row m[4] is left, so a transparent pixel may well
  // come out visible.
  PointwiseRows(in, out, rect, ColorMatrixPixel(0, m),
                [&](const std::uint8_t* src, std::uint8_t* dst, std::int32_t count) { span(src, dst, count, m); });
}

void ColorMatrixPixelsReference(const PixelRegion& in, Bitmap& out, const RectI& rect,
                                const ColorMatrix& m) {
  for (std::int32_t y = rect.top; y < rect.bottom; ++y) {
    for (std::int32_t x = rect.left; x < rect.right; ++x) {
      const std::uint32_t p = ColorMatrixPixel(in.Pixel(x, y), m);
      std::memcpy(OutputRow(out, rect, y) + 4 * std::size_t(x - rect.left), &p, 4);
    }
  }
}

void ToneCurvePixels(const PixelRegion& in, Bitmap& out, const RectI& rect, const ToneCurves& curves) {
  const std::array<const std::array<std::uint8_t, 256>*, 3> tables{&curves.b, &curves.g, &curves.r};
  PointwiseRows(in, out, rect, 0, [&](const std::uint8_t* src, std::uint8_t* dst, std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i) {
      const std::uint8_t* p = src + 4 * i;
      std::uint8_t* q = dst + 4 * i;
      const int a = p[3];
      if (a == 255) {
        // A photo's pixels are nearly all opaque: three lookups and no tests per channel.
        const std::uint8_t b = curves.b[p[0]], g = curves.g[p[1]], r = curves.r[p[2]];
        q[0] = b;
        q[1] = g;
        q[2] = r;
        q[3] = 255;
        continue;
      }
      q[3] = p[3];
      for (int c = 0; c < 3; ++c) {
        if (a == 0) {
          q[c] = 0;
        } else {
          // Straight values rounded to 8 bits, and back: exact for the identity curve.
          const int straight = std::min(255, (p[c] * 255 + a / 2) / a);
          q[c] = static_cast<std::uint8_t>(((*tables[c])[straight] * a + 127) / 255);
        }
      }
    }
  });
}

void AlphaToBgra(const Bitmap& alpha, const RectI& from, Bitmap& out) {
  RenderThreads::For(from.top, from.bottom, 32, [&](std::int32_t y0, std::int32_t y1) {
    for (std::int32_t y = y0; y < y1; ++y) {
      const std::uint8_t* src = alpha.Bits() + std::size_t{alpha.Stride()} * static_cast<std::size_t>(y);
      std::uint8_t* dst = OutputRow(out, from, y);
      for (std::int32_t x = from.left; x < from.right; ++x) {
        // Coverage goes into the top byte with the colours 0, which is premultiplied black: 200
        // becomes the bytes 0, 0, 0, 200. `from` must lie inside `alpha`, as nothing here clips
        // it.
        const std::uint32_t p = std::uint32_t{src[x]} << 24;
        std::memcpy(dst + 4 * std::size_t(x - from.left), &p, 4);
      }
    }
  });
}

}  // namespace Platform::Graphics::detail
