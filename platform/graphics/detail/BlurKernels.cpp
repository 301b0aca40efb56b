#include "platform/graphics/detail/BlurKernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

#include "platform/graphics/RenderThreads.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Platform::Graphics::detail {
namespace {

// Columns are blurred in strips this many floats wide: one cache line of 16-bit values.
constexpr int kStripLanes = 32;
// Intermediate values keep 7 fraction bits in 16-bit lanes.
constexpr float kFraction = 128;

// Where the output can be visible: the Gaussian beyond 3 sigma holds 0.1% of its weight.
std::int32_t BoundsReach(float sigma) { return sigma > 0 ? static_cast<std::int32_t>(std::ceil(3 * sigma)) : 0; }
// How far back a line is read before its first output: what the recursion forgets by then is
// below 2e-4 of a level.
std::int32_t WindowReach(float sigma) { return sigma > 0 ? static_cast<std::int32_t>(std::ceil(5 * sigma)) + 1 : 0; }

// The Gaussian as a recursive filter (a sum of two damped cosines each way, the fourth-order
// approximation of exp(−x²/2) that is within 5e-4 of it everywhere): each output is
// causal + anticausal, both sums of two second-order sections,
//   causal:     y[n] = a x[n] + b x[n − 1] + c y[n − 1] + d y[n − 2]
//   anticausal: y[n] = e x[n + 1] + f x[n + 2] + c y[n + 1] + d y[n + 2]
// For a term (α cos ωx + β sin ωx) e^(−λx), x in sigmas: with r = e^(−λ/σ), θ = ω/σ,
// a = α, b = r (β sin θ − α cos θ), c = 2 r cos θ, d = −r², e = r (β sin θ + α cos θ), f = −α r².
struct Recursive {
  bool active = false;
  float a[2], b[2], c[2], d[2], e[2], f[2];
  // Each section's response to a constant 1, to start a line as if it went on before.
  float causalGain[2], anticausalGain[2];
};

Recursive MakeRecursive(float sigma, float scale) {
  Recursive k;
  if (!(sigma > 0)) return k;
  constexpr double kAlpha[2] = {1.680, -0.6803}, kBeta[2] = {3.735, -0.2598};
  constexpr double kOmega[2] = {0.6318, 1.997}, kLambda[2] = {1.783, 1.723};
  double coefficients[2][6], gains[2][2], total = 0;
  for (int s = 0; s < 2; ++s) {
    const double r = std::exp(-kLambda[s] / sigma), theta = kOmega[s] / sigma;
    const double cs = std::cos(theta), sn = std::sin(theta);
    const double a = kAlpha[s], b = r * (kBeta[s] * sn - kAlpha[s] * cs), c = 2 * r * cs, d = -r * r;
    const double e = r * (kBeta[s] * sn + kAlpha[s] * cs), f = -kAlpha[s] * r * r;
    const double denominator = 1 - c - d;
    gains[s][0] = (a + b) / denominator;
    gains[s][1] = (e + f) / denominator;
    total += gains[s][0] + gains[s][1];
    const double values[6] = {a, b, c, d, e, f};
    std::copy(values, values + 6, coefficients[s]);
  }
  // Normalised to a sum of 1 (times `scale`): only the feed-forward terms carry the gain.
  const double norm = scale / total;
  for (int s = 0; s < 2; ++s) {
    k.a[s] = static_cast<float>(coefficients[s][0] * norm);
    k.b[s] = static_cast<float>(coefficients[s][1] * norm);
    k.c[s] = static_cast<float>(coefficients[s][2]);
    k.d[s] = static_cast<float>(coefficients[s][3]);
    k.e[s] = static_cast<float>(coefficients[s][4] * norm);
    k.f[s] = static_cast<float>(coefficients[s][5] * norm);
    k.causalGain[s] = static_cast<float>(gains[s][0] * norm);
    k.anticausalGain[s] = static_cast<float>(gains[s][1] * norm);
  }
  k.active = true;
  return k;
}

// The causal half over `count` samples of `Lanes` floats, from `x` into `y`; the line is taken
// to continue before its first sample with that sample. Only c y[n − 1] waits for the previous
// sample; the rest of each sum is ready earlier.
template <int Lanes>
void Causal(const Recursive& k, const float* x, float* y, int count) {
#if defined(__SSE2__)
  if constexpr (Lanes % 8 == 0) {
    const __m128 a0 = _mm_set1_ps(k.a[0]), b0 = _mm_set1_ps(k.b[0]), c0 = _mm_set1_ps(k.c[0]), d0 = _mm_set1_ps(k.d[0]);
    const __m128 a1 = _mm_set1_ps(k.a[1]), b1 = _mm_set1_ps(k.b[1]), c1 = _mm_set1_ps(k.c[1]), d1 = _mm_set1_ps(k.d[1]);
    // Two groups of four lanes at a time: four independent recursions hide each one's latency.
    for (int g = 0; g < Lanes; g += 8) {
      __m128 xp[2], p0[2], pp0[2], p1[2], pp1[2];
      for (int h = 0; h < 2; ++h) {
        xp[h] = _mm_loadu_ps(x + g + 4 * h);
        p0[h] = pp0[h] = _mm_mul_ps(xp[h], _mm_set1_ps(k.causalGain[0]));
        p1[h] = pp1[h] = _mm_mul_ps(xp[h], _mm_set1_ps(k.causalGain[1]));
      }
      for (int n = 0; n < count; ++n) {
#pragma GCC unroll 2
        for (int h = 0; h < 2; ++h) {
          const std::size_t at = std::size_t(n) * Lanes + g + 4 * h;
          const __m128 xn = _mm_loadu_ps(x + at);
          const __m128 r0 = _mm_add_ps(_mm_add_ps(_mm_mul_ps(a0, xn), _mm_mul_ps(b0, xp[h])), _mm_mul_ps(d0, pp0[h]));
          const __m128 r1 = _mm_add_ps(_mm_add_ps(_mm_mul_ps(a1, xn), _mm_mul_ps(b1, xp[h])), _mm_mul_ps(d1, pp1[h]));
          const __m128 s0 = _mm_add_ps(r0, _mm_mul_ps(c0, p0[h]));
          const __m128 s1 = _mm_add_ps(r1, _mm_mul_ps(c1, p1[h]));
          _mm_storeu_ps(y + at, _mm_add_ps(s0, s1));
          pp0[h] = p0[h];
          p0[h] = s0;
          pp1[h] = p1[h];
          p1[h] = s1;
          xp[h] = xn;
        }
      }
    }
    return;
  }
#endif
  for (int l = 0; l < Lanes; ++l) {
    float xp = x[l], p[2], pp[2];
    for (int s = 0; s < 2; ++s) p[s] = pp[s] = xp * k.causalGain[s];
    for (int n = 0; n < count; ++n) {
      const float xn = x[std::size_t(n) * Lanes + l];
      float sum = 0;
      for (int s = 0; s < 2; ++s) {
        const float v = (k.a[s] * xn + k.b[s] * xp + k.d[s] * pp[s]) + k.c[s] * p[s];
        pp[s] = p[s];
        p[s] = v;
        sum += v;
      }
      y[std::size_t(n) * Lanes + l] = sum;
      xp = xn;
    }
  }
}

#if defined(__SSE2__)
// The anticausal half added onto the causal one in `y`; each finished group of four lanes of a
// sample in [first, last) is handed to `emit(n, lane, value)` instead of being stored. The line
// is taken to continue after its last sample with that sample.
template <int Lanes, class Emit>
void AnticausalInto(const Recursive& k, const float* x, const float* y, int count, int first, int last,
                    const Emit& emit) {
  static_assert(Lanes % 8 == 0);
  const __m128 e0 = _mm_set1_ps(k.e[0]), f0 = _mm_set1_ps(k.f[0]), c0 = _mm_set1_ps(k.c[0]), d0 = _mm_set1_ps(k.d[0]);
  const __m128 e1 = _mm_set1_ps(k.e[1]), f1 = _mm_set1_ps(k.f[1]), c1 = _mm_set1_ps(k.c[1]), d1 = _mm_set1_ps(k.d[1]);
  for (int g = 0; g < Lanes; g += 8) {
    __m128 x1[2], x2[2], q0[2], qq0[2], q1[2], qq1[2];
    for (int h = 0; h < 2; ++h) {
      x1[h] = x2[h] = _mm_loadu_ps(x + std::size_t(count - 1) * Lanes + g + 4 * h);
      q0[h] = qq0[h] = _mm_mul_ps(x1[h], _mm_set1_ps(k.anticausalGain[0]));
      q1[h] = qq1[h] = _mm_mul_ps(x1[h], _mm_set1_ps(k.anticausalGain[1]));
    }
    // Samples after `last` only bring the recursion to where it is; those before `first` are
    // not needed.
    const auto step = [&](int n, auto emitting) {
#pragma GCC unroll 2
      for (int h = 0; h < 2; ++h) {
        const std::size_t at = std::size_t(n) * Lanes + g + 4 * h;
        const __m128 r0 = _mm_add_ps(_mm_add_ps(_mm_mul_ps(e0, x1[h]), _mm_mul_ps(f0, x2[h])), _mm_mul_ps(d0, qq0[h]));
        const __m128 r1 = _mm_add_ps(_mm_add_ps(_mm_mul_ps(e1, x1[h]), _mm_mul_ps(f1, x2[h])), _mm_mul_ps(d1, qq1[h]));
        const __m128 t0 = _mm_add_ps(r0, _mm_mul_ps(c0, q0[h]));
        const __m128 t1 = _mm_add_ps(r1, _mm_mul_ps(c1, q1[h]));
        if constexpr (decltype(emitting)::value) emit(n, g + 4 * h, _mm_add_ps(_mm_loadu_ps(y + at), _mm_add_ps(t0, t1)));
        qq0[h] = q0[h];
        q0[h] = t0;
        qq1[h] = q1[h];
        q1[h] = t1;
        x2[h] = x1[h];
        x1[h] = _mm_loadu_ps(x + at);
      }
    };
    for (int n = count - 1; n >= last; --n) step(n, std::false_type());
    for (int n = last - 1; n >= first; --n) step(n, std::true_type());
  }
}

// Blurs `count` samples of `a` (or scales them when there is no blur), handing every group of
// four finished lanes of the samples in [first, last) to `emit`; `b` is scratch.
template <int Lanes, class Emit>
void FilterInto(const Recursive& k, const float* a, float* b, int count, int first, int last, float scale,
                const Emit& emit) {
  if (!k.active) {
    const __m128 factor = _mm_set1_ps(scale);
    for (int n = first; n < last; ++n) {
      for (int g = 0; g < Lanes; g += 4) emit(n, g, _mm_mul_ps(_mm_loadu_ps(a + std::size_t(n) * Lanes + g), factor));
    }
    return;
  }
  Causal<Lanes>(k, a, b, last);
  AnticausalInto<Lanes>(k, a, b, count, first, last, emit);
}
#endif

// The anticausal half, added onto the causal one in `y`, one lane at a time (the vector kernel
// is AnticausalInto); the line is taken to continue after its last sample with that sample.
template <int Lanes>
void Anticausal(const Recursive& k, const float* x, float* y, int count) {
  for (int l = 0; l < Lanes; ++l) {
    float x1 = x[std::size_t(count - 1) * Lanes + l], x2 = x1, q[2], qq[2];
    for (int s = 0; s < 2; ++s) q[s] = qq[s] = x1 * k.anticausalGain[s];
    for (int n = count - 1; n >= 0; --n) {
      float sum = 0;
      for (int s = 0; s < 2; ++s) {
        const float v = (k.e[s] * x1 + k.f[s] * x2 + k.d[s] * qq[s]) + k.c[s] * q[s];
        qq[s] = q[s];
        q[s] = v;
        sum += v;
      }
      y[std::size_t(n) * Lanes + l] += sum;
      x2 = x1;
      x1 = x[std::size_t(n) * Lanes + l];
    }
  }
}

// Blurs `count` samples of `a` into `b` (or scales them when there is no blur); returns `b`.
template <int Lanes>
const float* Filter(const Recursive& k, const float* a, float* b, int count, float scale) {
  if (!k.active) {
    for (std::size_t i = 0; i < std::size_t(count) * Lanes; ++i) b[i] = a[i] * scale;
    return b;
  }
  Causal<Lanes>(k, a, b, count);
  Anticausal<Lanes>(k, a, b, count);
  return b;
}

// The samples a line is read over, [first, last), and the output's place in it. Clamped edges
// need nothing beyond the input: a line starts as if its edge sample went on. Transparent ones
// start from a zero sample where the input really ends.
struct Span {
  std::int32_t first = 0;
  std::int32_t last = 0;
};

Span LineSpan(std::int32_t inFirst, std::int32_t inLast, std::int32_t outFirst, std::int32_t outLast,
              std::int32_t window, BlurEdges edges) {
  const std::int32_t s0 = std::max(inFirst, outFirst - window), s1 = std::min(inLast, outLast + window);
  const bool soft = edges == BlurEdges::Transparent;
  return {std::min(outFirst, s0 - (soft && s0 == inFirst ? 1 : 0)),
          std::max(outLast, s1 + (soft && s1 == inLast ? 1 : 0))};
}

std::vector<float>& Scratch(int which, std::size_t floats) {
  thread_local std::vector<float> buffers[2];
  std::vector<float>& v = buffers[which];
  if (v.size() < floats) v.resize(floats);
  return v;
}

// The blur between the two passes, kept strip by strip (each strip one cache line of every
// row) so that the column pass reads memory in order; in a buffer the thread keeps, since a
// fresh one would cost a page fault every 4 KiB.
struct Intermediate {
  std::int16_t* values = nullptr;
  std::int32_t top = 0;     // first row held
  std::int32_t bottom = 0;  // past the last
  std::size_t rowValues = 0;
  std::size_t Strips() const { return (rowValues + kStripLanes - 1) / kStripLanes; }
  std::int16_t* Strip(std::size_t strip, std::int32_t y) const {
    return values + (strip * std::size_t(bottom - top) + std::size_t(y - top)) * kStripLanes;
  }
};

std::int16_t* IntermediateBuffer(std::size_t values) {
  thread_local std::vector<std::int16_t> buffer;
  if (buffer.size() < values) buffer.resize(values);
  return buffer.data();
}

// Takes the values of one row out of samples that interleave `rows` rows of `channels` values,
// rounded, into row y of the strips.
[[maybe_unused]] void ToFraction(const float* src, int rows, int row, int channels, const Intermediate& mid, std::int32_t y) {
  const int lanes = rows * channels;
  const float* from = src + row * channels;
  std::int16_t* base = mid.Strip(0, y);
  const std::size_t stripValues = std::size_t(mid.bottom - mid.top) * kStripLanes;
  const auto at = [&](std::size_t lane) { return base + (lane / kStripLanes) * stripValues + lane % kStripLanes; };
  std::size_t lane = 0;
#if defined(__SSE2__)
  if (channels == 4) {
    // Two pixels at a time: eight values, never split between strips.
    for (; lane + 8 <= mid.rowValues; lane += 8, from += 2 * lanes) {
      const __m128i lo = _mm_cvtps_epi32(_mm_loadu_ps(from));
      const __m128i hi = _mm_cvtps_epi32(_mm_loadu_ps(from + lanes));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(at(lane)), _mm_packs_epi32(lo, hi));
    }
  }
#endif
  for (; lane < mid.rowValues; ++lane) {
    const long v = std::lrint(src[lane / channels * lanes + row * channels + lane % channels]);
    *at(lane) = static_cast<std::int16_t>(std::clamp(v, -32768L, 32767L));
  }
}

// Row y from x0 to x1 (exclusive) as the blur sees it beyond the input, into lanes
// [row × channels, (row + 1) × channels) of samples `lanes` floats apart.
void LoadRow(const Plane& in, int channels, std::int32_t y, std::int32_t x0, std::int32_t x1,
             BlurEdges edges, float* dst, int lanes, int row) {
  const std::uint8_t* line = in.bits + in.stride * static_cast<std::size_t>(y - in.rect.top);
  const std::int32_t inside0 = std::clamp(in.rect.left, x0, x1), inside1 = std::clamp(in.rect.right, inside0, x1);
  float* out = dst + row * channels;
  const auto fill = [&](std::int32_t from, std::int32_t to, const std::uint8_t* pixel) {
    for (std::int32_t x = from; x < to; ++x) {
      for (int c = 0; c < channels; ++c) out[std::size_t(x - x0) * lanes + c] = pixel ? pixel[c] : 0.0f;
    }
  };
  const bool clamp = edges == BlurEdges::Clamp;
  fill(x0, inside0, clamp ? line : nullptr);
  const std::uint8_t* src = line + std::size_t(inside0 - in.rect.left) * channels;
  std::int32_t x = inside0;
#if defined(__SSE2__)
  if (channels == 4) {
    const __m128i zero = _mm_setzero_si128();
    for (; x + 4 <= inside1; x += 4, src += 16) {
      const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
      const __m128i lo = _mm_unpacklo_epi8(p, zero), hi = _mm_unpackhi_epi8(p, zero);
      float* to = out + std::size_t(x - x0) * lanes;
      _mm_storeu_ps(to, _mm_cvtepi32_ps(_mm_unpacklo_epi16(lo, zero)));
      _mm_storeu_ps(to + lanes, _mm_cvtepi32_ps(_mm_unpackhi_epi16(lo, zero)));
      _mm_storeu_ps(to + 2 * lanes, _mm_cvtepi32_ps(_mm_unpacklo_epi16(hi, zero)));
      _mm_storeu_ps(to + 3 * lanes, _mm_cvtepi32_ps(_mm_unpackhi_epi16(hi, zero)));
    }
  }
#endif
  for (; x < inside1; ++x, src += channels) {
    for (int c = 0; c < channels; ++c) out[std::size_t(x - x0) * lanes + c] = src[c];
  }
  fill(inside1, x1, clamp ? line + std::size_t(in.rect.Width() - 1) * channels : nullptr);
}

// Rows are filtered several at a time, interleaved, so that the recursions of different rows
// overlap instead of each waiting for the last.
template <int Channels>
void BlurRows(const Plane& in, const RectI& out, const Recursive& kx, Span span, Intermediate& mid,
              BlurEdges edges) {
  constexpr int kRows = 16 / Channels, kLanes = kRows * Channels;
  const int count = span.last - span.first;
  const std::size_t samples = std::size_t(count) * kLanes;
  const std::int32_t groups = (mid.bottom - mid.top + kRows - 1) / kRows;
  RenderThreads::For(0, groups, 1, [&](std::int32_t g0, std::int32_t g1) {
    float* a = Scratch(0, samples).data();
    float* b = Scratch(1, samples).data();
    for (std::int32_t g = g0; g < g1; ++g) {
      const std::int32_t y0 = mid.top + g * kRows;
      const int rows = std::min(kRows, mid.bottom - y0);
      for (int q = 0; q < kRows; ++q) {
        // Missing rows of the last group repeat its first; their results are not kept.
        LoadRow(in, Channels, q < rows ? y0 + q : y0, span.first, span.last, edges, a, kLanes, q);
      }
#if defined(__SSE2__)
      // Each group of four lanes is one row's pixel (four channels) or four rows' alpha.
      const std::int32_t skip = out.left - span.first;
      std::int16_t* rowStart[kRows];
      for (int q = 0; q < kRows; ++q) rowStart[q] = q < rows ? mid.Strip(0, y0 + q) : nullptr;
      const std::size_t stripValues = std::size_t(mid.bottom - mid.top) * kStripLanes;
      FilterInto<kLanes>(kx, a, b, count, skip, skip + (out.right - out.left), kFraction, [&](int n, int lane, __m128 v) {
        const std::size_t at = std::size_t(n - skip) * Channels;
        const std::size_t offset = at / kStripLanes * stripValues + at % kStripLanes;
        const __m128i values = _mm_cvtps_epi32(v);
        if constexpr (Channels == 4) {
          if (std::int16_t* row = rowStart[lane / 4]) {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(row + offset), _mm_packs_epi32(values, values));
          }
        } else {
          alignas(16) std::int32_t four[4];
          _mm_store_si128(reinterpret_cast<__m128i*>(four), values);
          for (int i = 0; i < 4 && lane + i < rows; ++i) {
            rowStart[lane + i][offset] = static_cast<std::int16_t>(std::clamp(four[i], -32768, 32767));
          }
        }
      });
#else
      const float* result = Filter<kLanes>(kx, a, b, count, kFraction) + std::size_t(out.left - span.first) * kLanes;
      for (int q = 0; q < rows; ++q) ToFraction(result, kRows, q, Channels, mid, y0 + q);
#endif
    }
  });
}

// Loads rows y0…y1 of one strip, mapping rows past the blurred ones as the edges say.
void LoadStrip(const Intermediate& mid, std::int32_t y0, std::int32_t y1, std::size_t strip,
               BlurEdges edges, float* dst) {
  const int valid = static_cast<int>(std::min<std::size_t>(kStripLanes, mid.rowValues - strip * kStripLanes));
  for (std::int32_t y = y0; y < y1; ++y, dst += kStripLanes) {
    std::int32_t row = y;
    if (edges == BlurEdges::Clamp) row = std::clamp(y, mid.top, mid.bottom - 1);
    if (row < mid.top || row >= mid.bottom) {
      std::fill(dst, dst + kStripLanes, 0.0f);
      continue;
    }
    const std::int16_t* src = mid.Strip(strip, row);
    int l = 0;
#if defined(__SSE2__)
    for (; l + 8 <= valid; l += 8) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + l));
      _mm_storeu_ps(dst + l, _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(v, v), 16)));
      _mm_storeu_ps(dst + l + 4, _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpackhi_epi16(v, v), 16)));
    }
#endif
    for (; l < valid; ++l) dst[l] = src[l];
    for (; l < kStripLanes; ++l) dst[l] = 0;
  }
}

[[maybe_unused]] std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(std::lrint(v), 0L, 255L)); }

// Rounds one strip row to bytes; premultiplied colour never exceeds its alpha.
[[maybe_unused]] void StoreStripRow(const float* src, std::uint8_t* dst, int values, int channels) {
  int l = 0;
#if defined(__SSE2__)
  if (values == kStripLanes) {
    for (; l < kStripLanes; l += 16) {
      const __m128i lo = _mm_packs_epi32(_mm_cvtps_epi32(_mm_loadu_ps(src + l)), _mm_cvtps_epi32(_mm_loadu_ps(src + l + 4)));
      const __m128i hi = _mm_packs_epi32(_mm_cvtps_epi32(_mm_loadu_ps(src + l + 8)), _mm_cvtps_epi32(_mm_loadu_ps(src + l + 12)));
      __m128i bytes = _mm_packus_epi16(lo, hi);
      if (channels == 4) {
        const __m128i a = _mm_and_si128(bytes, _mm_set1_epi32(static_cast<int>(0xFF000000u)));
        const __m128i spread = _mm_or_si128(_mm_or_si128(a, _mm_srli_epi32(a, 8)),
                                            _mm_or_si128(_mm_srli_epi32(a, 16), _mm_srli_epi32(a, 24)));
        bytes = _mm_min_epu8(bytes, spread);
      }
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + l), bytes);
    }
    return;
  }
#endif
  for (; l < values; ++l) dst[l] = ToByte(src[l]);
  if (channels == 4) {
    for (int p = 0; p + 4 <= values; p += 4) {
      for (int c = 0; c < 3; ++c) dst[p + c] = std::min(dst[p + c], dst[p + 3]);
    }
  }
}

template <int Channels>
void BlurColumns(const Intermediate& mid, const MutablePlane& out, const Recursive& ky, Span span, BlurEdges edges) {
  const int m = static_cast<int>(out.rect.Height());
  const int count = span.last - span.first;
  const std::size_t samples = std::size_t(count) * kStripLanes;
  const auto strips = static_cast<std::int32_t>(mid.Strips());
  RenderThreads::For(0, strips, 1, [&](std::int32_t s0, std::int32_t s1) {
    float* a = Scratch(0, samples).data();
    float* b = Scratch(1, samples).data();
    for (std::int32_t s = s0; s < s1; ++s) {
      const std::size_t first = std::size_t(s) * kStripLanes;
      const int values = static_cast<int>(std::min<std::size_t>(kStripLanes, mid.rowValues - first));
      LoadStrip(mid, span.first, span.last, std::size_t(s), edges, a);
#if defined(__SSE2__)
      const std::int32_t skip = out.rect.top - span.first;
      std::uint8_t* column = out.bits + first - out.stride * std::size_t(skip);
      const auto bytes = [](__m128 v) {
        v = _mm_max_ps(v, _mm_setzero_ps());
        // Premultiplied colour never exceeds its alpha.
        if constexpr (Channels == 4) v = _mm_min_ps(v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 3, 3, 3)));
        const __m128i words = _mm_packs_epi32(_mm_cvtps_epi32(v), _mm_setzero_si128());
        return _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
      };
      if (values == kStripLanes) {
        FilterInto<kStripLanes>(ky, a, b, count, skip, skip + m, 1 / kFraction, [&](int n, int lane, __m128 v) {
          const int four = bytes(v);
          std::memcpy(column + out.stride * std::size_t(n) + lane, &four, 4);
        });
      } else {
        // The last strip of a row may be partly past its end.
        FilterInto<kStripLanes>(ky, a, b, count, skip, skip + m, 1 / kFraction, [&](int n, int lane, __m128 v) {
          const int four = bytes(v);
          for (int i = 0; i < 4 && lane + i < values; ++i) {
            column[out.stride * std::size_t(n) + lane + i] = static_cast<std::uint8_t>(four >> (8 * i));
          }
        });
      }
#else
      const float* result =
          Filter<kStripLanes>(ky, a, b, count, 1 / kFraction) + std::size_t(out.rect.top - span.first) * kStripLanes;
      for (int j = 0; j < m; ++j) {
        StoreStripRow(result + std::size_t(j) * kStripLanes, out.bits + out.stride * std::size_t(j) + first,
                      values, Channels);
      }
#endif
    }
  });
}

}  // namespace

std::int32_t GaussianReach(float sigma) { return BoundsReach(sigma); }

std::int32_t GaussianWindow(float sigma) { return WindowReach(sigma); }

void GaussianBlur(const Plane& in, const MutablePlane& out, int channels, float sigmaX, float sigmaY,
                  BlurEdges edges) {
  const std::size_t rowBytes = std::size_t(out.rect.Width()) * channels;
  if (rowBytes == 0 || out.rect.Height() <= 0) return;
  const auto clear = [&] {
    for (std::int32_t j = 0; j < out.rect.Height(); ++j) std::memset(out.bits + out.stride * std::size_t(j), 0, rowBytes);
  };
  if (in.rect.IsEmpty()) return clear();
  const Span columns = LineSpan(in.rect.left, in.rect.right, out.rect.left, out.rect.right, WindowReach(sigmaX), edges);
  const Span rows = LineSpan(in.rect.top, in.rect.bottom, out.rect.top, out.rect.bottom, WindowReach(sigmaY), edges);
  Intermediate mid;
  mid.rowValues = rowBytes;
  mid.top = std::max(rows.first, in.rect.top);
  mid.bottom = std::min(rows.last, in.rect.bottom);
  if (mid.bottom <= mid.top) return clear();
  mid.values = IntermediateBuffer(std::size_t(mid.bottom - mid.top) * mid.Strips() * kStripLanes);
  const Recursive kx = MakeRecursive(sigmaX, kFraction), ky = MakeRecursive(sigmaY, 1 / kFraction);
  if (channels == 4) {
    BlurRows<4>(in, out.rect, kx, columns, mid, edges);
    BlurColumns<4>(mid, out, ky, rows, edges);
  } else {
    BlurRows<1>(in, out.rect, kx, columns, mid, edges);
    BlurColumns<1>(mid, out, ky, rows, edges);
  }
}

namespace {
int TapRadius(double sigma) { return std::max(1, static_cast<int>(std::ceil(4 * sigma))); }
}  // namespace

void GaussianBlurReference(const Plane& in, const MutablePlane& out, int channels, float sigmaX,
                           float sigmaY, BlurEdges edges) {
  const auto weights = [](float sigma) {
    std::vector<double> w{1};
    if (!(sigma > 0)) return w;
    const int radius = TapRadius(sigma);
    w.assign(2 * radius + 1, 0);
    double sum = 0;
    for (int k = -radius; k <= radius; ++k) sum += w[k + radius] = std::exp(-k * k / (2.0 * sigma * sigma));
    for (double& v : w) v /= sum;
    return w;
  };
  const std::vector<double> wx = weights(sigmaX), wy = weights(sigmaY);
  const int rx = static_cast<int>(wx.size() / 2), ry = static_cast<int>(wy.size() / 2);
  const auto sample = [&](std::int32_t x, std::int32_t y, int c) -> double {
    if (in.rect.IsEmpty()) return 0;
    if (edges == BlurEdges::Clamp) {
      x = std::clamp(x, in.rect.left, in.rect.right - 1);
      y = std::clamp(y, in.rect.top, in.rect.bottom - 1);
    } else if (x < in.rect.left || x >= in.rect.right || y < in.rect.top || y >= in.rect.bottom) {
      return 0;
    }
    return in.bits[in.stride * std::size_t(y - in.rect.top) + std::size_t(x - in.rect.left) * channels + c];
  };
  const RectI& o = out.rect;
  const int w = static_cast<int>(o.Width());
  std::vector<double> rows(std::size_t(w) * (o.Height() + 2 * ry) * channels);
  for (std::int32_t y = o.top - ry; y < o.bottom + ry; ++y) {
    for (std::int32_t x = o.left; x < o.right; ++x) {
      for (int c = 0; c < channels; ++c) {
        double sum = 0;
        for (int k = -rx; k <= rx; ++k) sum += wx[k + rx] * sample(x + k, y, c);
        rows[(std::size_t(y - o.top + ry) * w + (x - o.left)) * channels + c] = sum;
      }
    }
  }
  for (std::int32_t y = o.top; y < o.bottom; ++y) {
    std::uint8_t* dst = out.bits + out.stride * std::size_t(y - o.top);
    for (std::int32_t x = o.left; x < o.right; ++x) {
      for (int c = 0; c < channels; ++c) {
        double sum = 0;
        for (int k = -ry; k <= ry; ++k) sum += wy[k + ry] * rows[(std::size_t(y - o.top + ry + k) * w + (x - o.left)) * channels + c];
        dst[std::size_t(x - o.left) * channels + c] = static_cast<std::uint8_t>(std::clamp(std::lround(sum), 0L, 255L));
      }
    }
  }
}

}  // namespace Platform::Graphics::detail
