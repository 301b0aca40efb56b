#include "platform/graphics/detail/ColorKernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/graphics/detail/Pointwise.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Platform::Graphics::detail {
namespace {

// The plain kernel for one pixel; the vector kernel does the same operations in the same order.
std::uint32_t MatrixPixel(const std::uint8_t* p, const ColorMatrix& matrix) {
  const auto& m = matrix.m;
  const float a = p[3];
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
  const float scale = out[3] * 255;
  const auto round = [](float v) { return static_cast<std::uint32_t>(std::nearbyint(v)); };
  return round(out[2] * scale) | round(out[1] * scale) << 8 | round(out[0] * scale) << 16 |
         round(scale) << 24;
}

void MatrixSpanPlain(const std::uint8_t* src, std::uint8_t* dst, std::int32_t count,
                     const ColorMatrix& m) {
  for (std::int32_t i = 0; i < count; ++i) {
    const std::uint32_t p = MatrixPixel(src + 4 * i, m);
    std::memcpy(dst + 4 * i, &p, 4);
  }
}

#if defined(__SSE2__)
// Four opaque pixels through a matrix that keeps alpha: no division, and the bytes go through
// the matrix as they are (its offsets scaled to bytes), which rounds the same way as the
// general path up to the last bit of single precision.
bool OpaqueQuad(__m128i p, const __m128 (&k)[5][3], std::uint8_t* dst) {
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(p, alpha), alpha)) != 0xFFFF) return false;
  const __m128i byte = _mm_set1_epi32(0xFF);
  const __m128 b = _mm_cvtepi32_ps(_mm_and_si128(p, byte));
  const __m128 g = _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(p, 8), byte));
  const __m128 r = _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(p, 16), byte));
  const __m128 zero = _mm_setzero_ps(), full = _mm_set1_ps(255);
  __m128i out[3];
  for (int c = 0; c < 3; ++c) {
    __m128 v = _mm_add_ps(k[4][c], _mm_mul_ps(r, k[0][c]));
    v = _mm_add_ps(v, _mm_mul_ps(g, k[1][c]));
    v = _mm_add_ps(v, _mm_mul_ps(b, k[2][c]));
    out[c] = _mm_cvtps_epi32(_mm_min_ps(_mm_max_ps(v, zero), full));
  }
  const __m128i packed = _mm_or_si128(_mm_or_si128(out[2], _mm_slli_epi32(out[1], 8)),
                                      _mm_or_si128(_mm_slli_epi32(out[0], 16), alpha));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), packed);
  return true;
}

void MatrixSpanSse2(const std::uint8_t* src, std::uint8_t* dst, std::int32_t count,
                    const ColorMatrix& matrix) {
  const auto& m = matrix.m;
  __m128 k[5][4];
  for (int row = 0; row < 5; ++row) {
    for (int c = 0; c < 4; ++c) k[row][c] = _mm_set1_ps(m[row][c]);
  }
  // For opaque pixels: the colour rows as they are, the offsets in bytes.
  const bool keepsAlpha = matrix.KeepsAlpha();
  __m128 opaque[5][3];
  for (int c = 0; c < 3; ++c) {
    for (int row = 0; row < 3; ++row) opaque[row][c] = k[row][c];
    opaque[4][c] = _mm_set1_ps((m[4][c] + m[3][c]) * 255);
  }
  const __m128i byte = _mm_set1_epi32(0xFF);
  const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1), toUnit = _mm_set1_ps(1.0f / 255),
               full = _mm_set1_ps(255);
  std::int32_t i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * i));
    if (keepsAlpha && OpaqueQuad(p, opaque, dst + 4 * i)) continue;
    const __m128 a = _mm_cvtepi32_ps(_mm_srli_epi32(p, 24));
    const __m128 inverse = _mm_and_ps(_mm_div_ps(one, a), _mm_cmpgt_ps(a, zero));
    const __m128 b = _mm_mul_ps(_mm_cvtepi32_ps(_mm_and_si128(p, byte)), inverse);
    const __m128 g = _mm_mul_ps(_mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(p, 8), byte)), inverse);
    const __m128 r = _mm_mul_ps(_mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(p, 16), byte)), inverse);
    const __m128 alpha = _mm_mul_ps(a, toUnit);
    __m128 out[4];
    for (int c = 0; c < 4; ++c) {
      __m128 v = k[4][c];
      v = _mm_add_ps(v, _mm_mul_ps(r, k[0][c]));
      v = _mm_add_ps(v, _mm_mul_ps(g, k[1][c]));
      v = _mm_add_ps(v, _mm_mul_ps(b, k[2][c]));
      v = _mm_add_ps(v, _mm_mul_ps(alpha, k[3][c]));
      out[c] = _mm_min_ps(_mm_max_ps(v, zero), one);
    }
    const __m128 scale = _mm_mul_ps(out[3], full);
    const __m128i ob = _mm_cvtps_epi32(_mm_mul_ps(out[2], scale));
    const __m128i og = _mm_cvtps_epi32(_mm_mul_ps(out[1], scale));
    const __m128i orr = _mm_cvtps_epi32(_mm_mul_ps(out[0], scale));
    const __m128i oa = _mm_cvtps_epi32(scale);
    const __m128i packed = _mm_or_si128(_mm_or_si128(ob, _mm_slli_epi32(og, 8)),
                                        _mm_or_si128(_mm_slli_epi32(orr, 16), _mm_slli_epi32(oa, 24)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4 * i), packed);
  }
  MatrixSpanPlain(src + 4 * i, dst + 4 * i, count - i, matrix);
}
#endif

}  // namespace

std::uint32_t ColorMatrixPixel(std::uint32_t bgra, const ColorMatrix& m) {
  std::uint8_t p[4];
  std::memcpy(p, &bgra, 4);
  return MatrixPixel(p, m);
}

void ColorMatrixPixels(const PixelRegion& in, Bitmap& out, const RectI& rect, const ColorMatrix& m) {
  PointwiseRows(in, out, rect, ColorMatrixPixel(0, m),
                [&](const std::uint8_t* src, std::uint8_t* dst, std::int32_t count) {
#if defined(__SSE2__)
                  MatrixSpanSse2(src, dst, count, m);
#else
                  MatrixSpanPlain(src, dst, count, m);
#endif
                });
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
      q[3] = p[3];
      for (int c = 0; c < 3; ++c) {
        if (a == 255) {
          q[c] = (*tables[c])[p[c]];
        } else if (a == 0) {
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
        const std::uint32_t p = std::uint32_t{src[x]} << 24;
        std::memcpy(dst + 4 * std::size_t(x - from.left), &p, 4);
      }
    }
  });
}

}  // namespace Platform::Graphics::detail
