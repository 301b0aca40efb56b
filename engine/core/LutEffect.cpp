#include "engine/core/LutEffect.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/detail/KernelPixels.h"

namespace Inkora {
namespace {

using namespace Platform::Graphics;

// Where one channel falls between two grid points.
struct GridPosition {
  int index;       // lower grid point, 0…62
  float fraction;  // towards index + 1
};

// The straight value s = c × 255 / a lies at s × 63 / 255 = c × 63 / a on the grid.
GridPosition PositionOf(float premultiplied, float toGrid) {
  const float p = std::min(63.0f, premultiplied * toGrid);
  const int index = std::min(62, static_cast<int>(p));
  return {index, p - static_cast<float>(index)};
}

// Reads table entries as straight colour; tables are opaque as a rule.
class Table {
 public:
  explicit Table(const PixelRegion& table)
      : origin_(table.At(table.rect.left, table.rect.top)), stride_(table.bitmap->Stride()) {}

  std::uint32_t Stride() const { return stride_; }
  // The entry's bytes B, G, R, A as stored.
  const std::uint8_t* Bytes(int r, int g, int b) const {
    return origin_ + std::size_t(stride_) * std::size_t(LutEffect::GridSize * b + g) + 4 * std::size_t(r);
  }

  void Entry(int r, int g, int b, float out[3]) const {
    const std::uint8_t* p = origin_ + std::size_t(stride_) * std::size_t(LutEffect::GridSize * b + g) + 4 * std::size_t(r);
    const int a = p[3];
    if (a == 255) {
      for (int k = 0; k < 3; ++k) out[k] = p[2 - k];
    } else {
      for (int k = 0; k < 3; ++k) out[k] = a ? std::min(255.0f, p[2 - k] * 255.0f / static_cast<float>(a)) : 0.0f;
    }
  }

 private:
  const std::uint8_t* origin_;
  std::uint32_t stride_;
};

// The same interpolation for an opaque pixel between opaque entries, in whole numbers: the grid
// position of a channel c is c × 63 / 255, whose fraction is exactly (c × 63 mod 255) / 255, so
// weights in 255ths give the float path's result within rounding. False, with nothing written,
// when an entry is translucent.
bool OpaqueLut(const Table& table, std::uint32_t pixel, std::uint8_t* out) {
  int index[3], fraction[3];
  for (int k = 0; k < 3; ++k) {
    const int scaled = static_cast<int>((pixel >> (16 - 8 * k)) & 0xFF) * 63;
    index[k] = std::min(62, scaled / 255);
    fraction[k] = scaled - 255 * index[k];
  }
  int order[3] = {0, 1, 2};
  if (fraction[order[0]] < fraction[order[1]]) std::swap(order[0], order[1]);
  if (fraction[order[1]] < fraction[order[2]]) std::swap(order[1], order[2]);
  if (fraction[order[0]] < fraction[order[1]]) std::swap(order[0], order[1]);
  const int weights[4] = {255 - fraction[order[0]], fraction[order[0]] - fraction[order[1]],
                          fraction[order[1]] - fraction[order[2]], fraction[order[2]]};
  int corner[3] = {index[0], index[1], index[2]};
  int sum[3] = {0, 0, 0};  // B, G, R
  for (int step = 0; step < 4; ++step) {
    if (step > 0) ++corner[order[step - 1]];
    const std::uint8_t* entry = table.Bytes(corner[0], corner[1], corner[2]);
    if (entry[3] != 255) return false;
    for (int k = 0; k < 3; ++k) sum[k] += weights[step] * entry[k];
  }
  for (int k = 0; k < 3; ++k) out[k] = static_cast<std::uint8_t>((sum[k] + 127) / 255);
  out[3] = 255;
  return true;
}

// Tetrahedral interpolation between the grid points around the colour, not the nearest entry:
// 64 levels would posterise every gradient. The cube between grid points splits into six
// tetrahedra by the order of the three fractions; the colour is the blend of the four corners
// of its own, weighted by the differences of the sorted fractions. It needs four entries where
// trilinear needs eight, reproduces any linear table exactly, and keeps the identity table exact
// (each grid value is off the true i × 255 / 63 by at most 10/21 of a level, which rounding
// absorbs). Alpha stays; the new colour is premultiplied by it again.
void LutPixel(const Table& table, std::uint32_t pixel, std::uint8_t* row, std::int32_t index) {
  if ((pixel >> 24) == 255 && OpaqueLut(table, pixel, row + 4 * std::size_t(index))) return;
  const auto a = static_cast<float>(pixel >> 24);
  if (a == 0) {
    detail::StorePixel(row, index, 0);
    return;
  }
  const float toGrid = 63.0f / a;
  const GridPosition c[3] = {PositionOf(static_cast<float>((pixel >> 16) & 0xFF), toGrid),
                             PositionOf(static_cast<float>((pixel >> 8) & 0xFF), toGrid),
                             PositionOf(static_cast<float>(pixel & 0xFF), toGrid)};
  // Channels by falling fraction: the path from the lower corner steps along them in turn.
  int order[3] = {0, 1, 2};
  if (c[order[0]].fraction < c[order[1]].fraction) std::swap(order[0], order[1]);
  if (c[order[1]].fraction < c[order[2]].fraction) std::swap(order[1], order[2]);
  if (c[order[0]].fraction < c[order[1]].fraction) std::swap(order[0], order[1]);
  int corner[3] = {c[0].index, c[1].index, c[2].index};
  const float weights[4] = {1 - c[order[0]].fraction, c[order[0]].fraction - c[order[1]].fraction,
                            c[order[1]].fraction - c[order[2]].fraction, c[order[2]].fraction};
  float straight[3] = {0, 0, 0};
  for (int step = 0; step < 4; ++step) {
    if (step > 0) ++corner[order[step - 1]];
    if (weights[step] == 0) continue;
    float entry[3];
    table.Entry(corner[0], corner[1], corner[2], entry);
    for (int k = 0; k < 3; ++k) straight[k] += weights[step] * entry[k];
  }
  detail::Color4 color;
  for (int k = 0; k < 3; ++k) color.c[2 - k] = straight[k] * a / 255.0f;
  color.c[3] = a;
  detail::StoreColor(row, index, color);
}

#if defined(__SSE2__)
// OpaqueLut for four pixels at once, in whole numbers as there; the bit of each lane it wrote.
// Lanes with a translucent pixel or entry are left to LutPixel.
int OpaqueLut4(const Table& table, const std::uint8_t* pixels, std::uint8_t* out) {
  const __m128i words = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
  const __m128i byte = _mm_set1_epi32(0xFF);
  const int opaque = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(_mm_srli_epi32(words, 24), byte)));
  if (opaque == 0) return 0;
  // Grid index and fraction (in 255ths) of R, G and B: c × 63 = 255 × index + fraction, the
  // quotient by 255 exact as (v × 0x8081) >> 23 below 2^16.
  const __m128i divisor = _mm_set1_epi16(static_cast<short>(0x8081)), top = _mm_set1_epi32(62);
  __m128i index[3], fraction[3];
  for (int k = 0; k < 3; ++k) {
    const __m128i scaled = _mm_mullo_epi16(_mm_and_si128(_mm_srli_epi32(words, 16 - 8 * k), byte), _mm_set1_epi32(63));
    __m128i i = _mm_srli_epi32(_mm_mulhi_epu16(scaled, divisor), 7);
    i = _mm_sub_epi32(i, _mm_and_si128(_mm_cmpgt_epi32(i, top), _mm_sub_epi32(i, top)));
    index[k] = i;
    fraction[k] = _mm_sub_epi32(scaled, _mm_mullo_epi16(i, _mm_set1_epi32(255)));
  }
  // The bytes one step along R, G or B moves in the table, sorted with the fractions by the
  // same exchanges as OpaqueLut.
  const std::int32_t stride = static_cast<std::int32_t>(table.Stride());
  __m128i f[3] = {fraction[0], fraction[1], fraction[2]};
  __m128i step[3] = {_mm_set1_epi32(4), _mm_set1_epi32(stride), _mm_set1_epi32(LutEffect::GridSize * stride)};
  const auto exchange = [&](int a, int b) {
    const __m128i swap = _mm_cmplt_epi32(f[a], f[b]);
    const __m128i fa = f[a], sa = step[a];
    f[a] = _mm_or_si128(_mm_and_si128(swap, f[b]), _mm_andnot_si128(swap, fa));
    f[b] = _mm_or_si128(_mm_and_si128(swap, fa), _mm_andnot_si128(swap, f[b]));
    step[a] = _mm_or_si128(_mm_and_si128(swap, step[b]), _mm_andnot_si128(swap, sa));
    step[b] = _mm_or_si128(_mm_and_si128(swap, sa), _mm_andnot_si128(swap, step[b]));
  };
  exchange(0, 1);
  exchange(1, 2);
  exchange(0, 1);
  // index × 4 + stride × (64 × b + g), below 2^31 for any table the effect accepts.
  alignas(16) std::int32_t base[4], s0[4], s1[4], s2[4];
  const __m128i rows = _mm_add_epi32(_mm_slli_epi32(index[2], 6), index[1]);
  const __m128i rowsLo = _mm_mul_epu32(rows, _mm_set1_epi32(stride));
  const __m128i rowsHi = _mm_mul_epu32(_mm_srli_si128(rows, 4), _mm_set1_epi32(stride));
  const __m128i rowBytes = _mm_unpacklo_epi32(_mm_shuffle_epi32(rowsLo, _MM_SHUFFLE(0, 0, 2, 0)),
                                              _mm_shuffle_epi32(rowsHi, _MM_SHUFFLE(0, 0, 2, 0)));
  _mm_store_si128(reinterpret_cast<__m128i*>(base), _mm_add_epi32(rowBytes, _mm_slli_epi32(index[0], 2)));
  _mm_store_si128(reinterpret_cast<__m128i*>(s0), step[0]);
  _mm_store_si128(reinterpret_cast<__m128i*>(s1), step[1]);
  _mm_store_si128(reinterpret_cast<__m128i*>(s2), step[2]);
  alignas(16) std::uint32_t corners[4][4];
  const std::uint8_t* origin = table.Bytes(0, 0, 0);
  for (int lane = 0; lane < 4; ++lane) {
    const std::uint8_t* p = origin + base[lane];
    std::memcpy(&corners[0][lane], p, 4);
    p += s0[lane];
    std::memcpy(&corners[1][lane], p, 4);
    p += s1[lane];
    std::memcpy(&corners[2][lane], p, 4);
    p += s2[lane];
    std::memcpy(&corners[3][lane], p, 4);
  }
  __m128i e[4];
  for (int c = 0; c < 4; ++c) e[c] = _mm_load_si128(reinterpret_cast<const __m128i*>(corners[c]));
  const __m128i alphas = _mm_and_si128(_mm_and_si128(e[0], e[1]), _mm_and_si128(e[2], e[3]));
  const int done = opaque & _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(_mm_srli_epi32(alphas, 24), byte)));
  if (done == 0) return 0;
  // Weights 255 - f0, f0 - f1, f1 - f2, f2 (sorted), summing to 255: each channel's sum fits 16
  // bits. Each pixel's weight is spread over its four bytes' 16-bit lanes.
  const __m128i weights[4] = {_mm_sub_epi32(_mm_set1_epi32(255), f[0]), _mm_sub_epi32(f[0], f[1]),
                              _mm_sub_epi32(f[1], f[2]), f[2]};
  const __m128i zero = _mm_setzero_si128();
  __m128i low = zero, high = zero;
  for (int c = 0; c < 4; ++c) {
    const __m128i w16 = _mm_packs_epi32(weights[c], weights[c]);       // w0 w1 w2 w3 w0 w1 w2 w3
    const __m128i spread = _mm_unpacklo_epi16(w16, w16);               // w0 w0 w1 w1 w2 w2 w3 w3
    const __m128i wLow = _mm_unpacklo_epi32(spread, spread), wHigh = _mm_unpackhi_epi32(spread, spread);
    low = _mm_add_epi16(low, _mm_mullo_epi16(_mm_unpacklo_epi8(e[c], zero), wLow));
    high = _mm_add_epi16(high, _mm_mullo_epi16(_mm_unpackhi_epi8(e[c], zero), wHigh));
  }
  const __m128i half = _mm_set1_epi16(127);
  low = _mm_srli_epi16(_mm_mulhi_epu16(_mm_add_epi16(low, half), divisor), 7);
  high = _mm_srli_epi16(_mm_mulhi_epu16(_mm_add_epi16(high, half), divisor), 7);
  const __m128i result = _mm_or_si128(_mm_packus_epi16(low, high), _mm_set1_epi32(static_cast<int>(0xFF000000u)));
  alignas(16) std::uint32_t colours[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(colours), result);
  for (int lane = 0; lane < 4; ++lane) {
    if (done & (1 << lane)) std::memcpy(out + 4 * lane, &colours[lane], 4);
  }
  return done;
}
#endif

void LutRow(const CustomKernelArgs& args, std::int32_t y, std::uint8_t* row) {
  const PixelRegion& in = args.inputs[0];
  const PixelRegion& tableRegion = args.inputs[1];
  const RectI& out = args.output;
  if (tableRegion.IsEmpty() || tableRegion.rect.Width() < LutEffect::TableWidth ||
      tableRegion.rect.Height() < LutEffect::TableHeight) {
    // No usable table: the picture passes unchanged rather than being read past a short table.
    detail::CopyRow(in, out, y, row);
    return;
  }
  const Table table(tableRegion);
  const detail::SourceRow source(in, y);
  std::int32_t x = out.left;
#if defined(__SSE2__)
  if (!in.IsEmpty() && y >= in.rect.top && y < in.rect.bottom) {
    // Up to the picture's left edge one by one, then groups of four inside it.
    const std::int32_t start = std::clamp(in.rect.left, out.left, out.right);
    for (; x < start; ++x) LutPixel(table, source.Pixel(x), row, x - out.left);
    const std::int32_t end = std::min(out.right, in.rect.right);
    for (; x + 4 <= end; x += 4) {
      const int done = OpaqueLut4(table, in.At(x, y), row + 4 * std::size_t(x - out.left));
      for (int lane = 0; lane < 4; ++lane) {
        if (!(done & (1 << lane))) LutPixel(table, source.Pixel(x + lane), row, x + lane - out.left);
      }
    }
  }
#endif
  for (; x < out.right; ++x) LutPixel(table, source.Pixel(x), row, x - out.left);
}

}  // namespace

std::shared_ptr<const Platform::Graphics::EffectDefinition> LutEffect::Definition() {
  static const auto definition = std::make_shared<const EffectDefinition>(EffectDefinition{
      .id = Id,
      .displayName = "Lut",
      .inputCount = 2,
      .properties = {},
      .outputRect = {},
      // The table is read anywhere, whatever part of the picture is asked for.
      .inputRect = [](std::uint32_t index, const RectI& output, const RectI& inputBounds, std::span<const float>,
                      const EffectScale&) { return index == 1 ? inputBounds : output; },
      .rowKernel = LutRow,
      // Each pixel reads the picture at that pixel only; a new table may recolour any of it.
      .outputChange = [](std::uint32_t index, const RectI& changed, const RectI&, std::span<const float>,
                         const EffectScale&) -> std::optional<RectI> {
        if (index == 1) return std::nullopt;
        return changed;
      },
  });
  return definition;
}

}  // namespace Inkora
