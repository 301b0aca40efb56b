#include "platform/graphics/detail/BlendKernels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Platform::Graphics::detail {
namespace {

// Dissolve's noise: a fixed hash of the pixel's place, so the same pixels dissolve every time.
constexpr std::uint32_t kDissolveSeed = 0x5BD1E995u;

std::uint32_t Hash(std::uint32_t h) {
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  return h ^ (h >> 16);
}

std::uint32_t RowKey(std::int32_t y) { return Hash(static_cast<std::uint32_t>(y) ^ kDissolveSeed); }

// The source shows through with probability αs: u < αs for u uniform in [0, 1).
bool DissolveTakesSource(std::int32_t x, std::uint32_t rowKey, int alpha) {
  const std::uint32_t u = Hash(static_cast<std::uint32_t>(x) ^ rowKey) >> 16;
  return static_cast<std::int32_t>(u * 255) < alpha * 65536;
}

// round(c × 255 / α) in integers, the same in both kernels.
std::uint8_t Straight(int c, int alpha) {
  return static_cast<std::uint8_t>(std::min(255, (c * 255 + alpha / 2) / alpha));
}

// --- The blend functions B(Cb, Cs) of straight colours, as written in the W3C text and, for the
// modes it lacks, as photo editors define them:
//   linear burn   max(0, Cb + Cs − 1)          linear dodge  min(1, Cb + Cs)
//   vivid light   Cs ≤ ½: burn(Cb, 2 Cs), else dodge(Cb, 2 Cs − 1)
//   linear light  clamp(Cb + 2 Cs − 1, 0, 1)
//   pin light     Cs ≤ ½: min(Cb, 2 Cs), else max(Cb, 2 Cs − 1)
//   hard mix      1 where Cb + Cs ≥ 1, else 0
//   subtract      max(0, Cb − Cs)               division      min(1, Cb / Cs); 1 (0 for Cb = 0) at Cs = 0
//   darker colour / lighter colour: the whole colour, source or backdrop, whose luminosity
//     0.3 R + 0.59 G + 0.11 B is lower / higher (the backdrop on a tie)
//   dissolve      not a B: the source, made opaque, where a fixed noise of the pixel's place
//     falls below αs; the backdrop elsewhere. ---

double Burn(double cb, double cs) {
  if (cb >= 1) return 1;
  if (cs <= 0) return 0;
  return 1 - std::min(1.0, (1 - cb) / cs);
}

double Dodge(double cb, double cs) {
  if (cb <= 0) return 0;
  if (cs >= 1) return 1;
  return std::min(1.0, cb / (1 - cs));
}

double Screen(double cb, double cs) { return cb + cs - cb * cs; }

double HardLight(double cb, double cs) { return cs <= 0.5 ? cb * 2 * cs : Screen(cb, 2 * cs - 1); }

double SoftLight(double cb, double cs) {
  if (cs <= 0.5) return cb - (1 - 2 * cs) * cb * (1 - cb);
  const double d = cb <= 0.25 ? ((16 * cb - 12) * cb + 4) * cb : std::sqrt(cb);
  return cb + (2 * cs - 1) * (d - cb);
}

double Separable(BlendMode mode, double cb, double cs) {
  switch (mode) {
    case BlendMode::Multiply: return cb * cs;
    case BlendMode::Screen: return Screen(cb, cs);
    case BlendMode::Darken: return std::min(cb, cs);
    case BlendMode::Lighten: return std::max(cb, cs);
    case BlendMode::ColorBurn: return Burn(cb, cs);
    case BlendMode::LinearBurn: return std::max(0.0, cb + cs - 1);
    case BlendMode::ColorDodge: return Dodge(cb, cs);
    case BlendMode::LinearDodge: return std::min(1.0, cb + cs);
    case BlendMode::Overlay: return HardLight(cs, cb);
    case BlendMode::SoftLight: return SoftLight(cb, cs);
    case BlendMode::HardLight: return HardLight(cb, cs);
    case BlendMode::VividLight: return cs <= 0.5 ? Burn(cb, 2 * cs) : Dodge(cb, 2 * cs - 1);
    case BlendMode::LinearLight: return std::clamp(cb + 2 * cs - 1, 0.0, 1.0);
    case BlendMode::PinLight: return cs <= 0.5 ? std::min(cb, 2 * cs) : std::max(cb, 2 * cs - 1);
    // The sums of two quotients can miss 1 by a rounding error where they meet it exactly.
    case BlendMode::HardMix: return cb + cs >= 1 - 1e-12 ? 1 : 0;
    case BlendMode::Difference: return std::abs(cb - cs);
    case BlendMode::Exclusion: return cb + cs - 2 * cb * cs;
    case BlendMode::Subtract: return std::max(0.0, cb - cs);
    case BlendMode::Division: return cs <= 0 ? (cb > 0 ? 1 : 0) : std::min(1.0, cb / cs);
    default: return 0;
  }
}

using Rgb = std::array<double, 3>;

double Lum(const Rgb& c) { return 0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2]; }

Rgb ClipColor(Rgb c) {
  const double l = Lum(c);
  const double n = std::min({c[0], c[1], c[2]}), x = std::max({c[0], c[1], c[2]});
  for (double& v : c) {
    if (n < 0) v = l + (v - l) * l / (l - n);
    if (x > 1) v = l + (v - l) * (1 - l) / (x - l);
  }
  return c;
}

Rgb SetLum(Rgb c, double l) {
  const double d = l - Lum(c);
  for (double& v : c) v += d;
  return ClipColor(c);
}

double Sat(const Rgb& c) { return std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]}); }

Rgb SetSat(Rgb c, double s) {
  const double n = std::min({c[0], c[1], c[2]}), x = std::max({c[0], c[1], c[2]});
  for (double& v : c) v = x > n ? (v - n) * s / (x - n) : 0;
  return c;
}

// `b` and `s` are premultiplied B, G, R, A bytes; cb and cs the straight R, G, B colours.
Rgb WholeColour(BlendMode mode, const std::uint8_t* b, const std::uint8_t* s, const Rgb& cb, const Rgb& cs) {
  switch (mode) {
    case BlendMode::Hue: return SetLum(SetSat(cs, Sat(cb)), Lum(cb));
    case BlendMode::Saturation: return SetLum(SetSat(cb, Sat(cs)), Lum(cb));
    case BlendMode::Color: return SetLum(cs, Lum(cb));
    case BlendMode::Luminosity: return SetLum(cb, Lum(cs));
    case BlendMode::DarkerColor:
    case BlendMode::LighterColor: {
      // Luminosities compared exactly, in integers: 30 r + 59 g + 11 b over α.
      const long ls = (30L * s[2] + 59L * s[1] + 11L * s[0]) * b[3];
      const long lb = (30L * b[2] + 59L * b[1] + 11L * b[0]) * s[3];
      const bool source = mode == BlendMode::DarkerColor ? ls < lb : ls > lb;
      return source ? cs : cb;
    }
    default: return cb;
  }
}

bool IsWholeColour(BlendMode mode) {
  return mode == BlendMode::Hue || mode == BlendMode::Saturation || mode == BlendMode::Color ||
         mode == BlendMode::Luminosity || mode == BlendMode::DarkerColor ||
         mode == BlendMode::LighterColor;
}

void ReferencePixel(BlendMode mode, const std::uint8_t* b, const std::uint8_t* s, std::uint8_t* out,
                    std::int32_t x, std::uint32_t rowKey) {
  const int as = s[3], ab = b[3];
  if (mode == BlendMode::Dissolve) {
    if (!DissolveTakesSource(x, rowKey, as)) {
      std::memmove(out, b, 4);
      return;
    }
    const std::uint8_t pixel[4] = {Straight(s[0], as), Straight(s[1], as), Straight(s[2], as), 255};
    std::memcpy(out, pixel, 4);
    return;
  }
  Rgb cs{}, cb{};
  for (int c = 0; c < 3; ++c) {
    cs[c] = as ? std::min(1.0, s[2 - c] / double(as)) : 0;
    cb[c] = ab ? std::min(1.0, b[2 - c] / double(ab)) : 0;
  }
  Rgb blended{};
  if (IsWholeColour(mode)) {
    blended = WholeColour(mode, b, s, cb, cs);
  } else {
    for (int c = 0; c < 3; ++c) blended[c] = Separable(mode, cb[c], cs[c]);
  }
  const long alpha = std::lround((255.0 * as + ab * (255.0 - as)) / 255);
  std::uint8_t result[4];
  for (int c = 0; c < 3; ++c) {
    const double v = (s[c] * (255.0 - ab) + b[c] * (255.0 - as) + as * ab * blended[2 - c]) / 255;
    result[c] = static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, alpha));
  }
  result[3] = static_cast<std::uint8_t>(alpha);
  std::memcpy(out, result, 4);
}

#if defined(__SSE2__)

// --- 16-bit lanes: two pixels per register, every product of two bytes fits. ---

__m128i Splat(__m128i v) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xFF), 0xFF); }
__m128i Div255(__m128i x) {
  const __m128i t = _mm_add_epi16(x, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}
__m128i Flip(__m128i v) { return _mm_xor_si128(v, _mm_set1_epi16(static_cast<short>(0x8000))); }
__m128i MinU16(__m128i a, __m128i b) { return Flip(_mm_min_epi16(Flip(a), Flip(b))); }
__m128i MaxU16(__m128i a, __m128i b) { return Flip(_mm_max_epi16(Flip(a), Flip(b))); }
__m128i GreaterU16(__m128i a, __m128i b) { return _mm_cmpgt_epi16(Flip(a), Flip(b)); }
__m128i Select(__m128i mask, __m128i a, __m128i b) {
  return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}
__m128i Mul(__m128i a, __m128i b) { return _mm_mullo_epi16(a, b); }

// X = αs αb B(Cb, Cs) in units of 1/255², from premultiplied bytes: each product below is at
// most 255², and where a sum wraps, its true value is back in range before it is used.
template <BlendMode M>
__m128i IntegerBlend(__m128i s, __m128i b, __m128i as, __m128i ab) {
  if constexpr (M == BlendMode::Multiply) {
    return Mul(s, b);
  } else if constexpr (M == BlendMode::Screen) {
    return _mm_sub_epi16(_mm_add_epi16(Mul(s, ab), Mul(b, as)), Mul(s, b));
  } else if constexpr (M == BlendMode::Darken) {
    return MinU16(Mul(s, ab), Mul(b, as));
  } else if constexpr (M == BlendMode::Lighten) {
    return MaxU16(Mul(s, ab), Mul(b, as));
  } else if constexpr (M == BlendMode::LinearBurn) {
    return _mm_subs_epu16(Mul(s, ab), Mul(as, _mm_sub_epi16(ab, b)));
  } else if constexpr (M == BlendMode::LinearDodge) {
    return _mm_add_epi16(Mul(s, ab), MinU16(Mul(ab, _mm_sub_epi16(as, s)), Mul(b, as)));
  } else if constexpr (M == BlendMode::Overlay || M == BlendMode::HardLight) {
    const __m128i lower = M == BlendMode::Overlay ? _mm_cmpgt_epi16(_mm_add_epi16(b, b), ab)
                                                  : _mm_cmpgt_epi16(_mm_add_epi16(s, s), as);
    const __m128i multiply = _mm_slli_epi16(Mul(s, b), 1);
    const __m128i screen = _mm_sub_epi16(
        Mul(as, ab), _mm_slli_epi16(Mul(_mm_sub_epi16(ab, b), _mm_sub_epi16(as, s)), 1));
    return Select(lower, screen, multiply);
  } else if constexpr (M == BlendMode::LinearLight) {
    const __m128i s2 = _mm_add_epi16(s, s);
    const __m128i upper = _mm_cmpgt_epi16(s2, as);
    const __m128i burn = _mm_subs_epu16(Mul(b, as), Mul(_mm_sub_epi16(as, s2), ab));
    const __m128i dodge = _mm_add_epi16(Mul(_mm_sub_epi16(s2, as), ab),
                                        MinU16(_mm_slli_epi16(Mul(_mm_sub_epi16(as, s), ab), 1), Mul(b, as)));
    return Select(upper, dodge, burn);
  } else if constexpr (M == BlendMode::PinLight) {
    const __m128i s2 = _mm_add_epi16(s, s);
    const __m128i upper = _mm_cmpgt_epi16(s2, as);
    const __m128i bs = Mul(b, as);
    return Select(upper, MaxU16(bs, Mul(_mm_sub_epi16(s2, as), ab)), MinU16(bs, Mul(s2, ab)));
  } else if constexpr (M == BlendMode::HardMix) {
    const __m128i below = GreaterU16(Mul(_mm_sub_epi16(as, s), ab), Mul(b, as));
    return _mm_andnot_si128(below, Mul(as, ab));
  } else if constexpr (M == BlendMode::Difference) {
    const __m128i x = Mul(s, ab), y = Mul(b, as);
    return _mm_or_si128(_mm_subs_epu16(x, y), _mm_subs_epu16(y, x));
  } else if constexpr (M == BlendMode::Exclusion) {
    return _mm_sub_epi16(_mm_add_epi16(Mul(s, ab), Mul(b, as)), _mm_slli_epi16(Mul(s, b), 1));
  } else {
    static_assert(M == BlendMode::Subtract);
    return _mm_subs_epu16(Mul(b, as), Mul(s, ab));
  }
}

template <BlendMode M>
__m128i IntegerPair(__m128i s, __m128i b) {
  const __m128i k255 = _mm_set1_epi16(255);
  const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  const __m128i as = Splat(s), ab = Splat(b);
  // In the alpha lanes B is 1, which makes the same sum αs + αb − αs αb.
  const __m128i x = Select(alphaLanes, Mul(as, ab), IntegerBlend<M>(s, b, as, ab));
  return Div255(_mm_add_epi16(_mm_add_epi16(Mul(s, _mm_sub_epi16(k255, ab)), Mul(b, _mm_sub_epi16(k255, as))), x));
}

template <BlendMode M>
void IntegerQuad(const std::uint8_t* b, const std::uint8_t* s, std::uint8_t* out, std::int32_t, std::uint32_t) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i s4 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
  const __m128i b4 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
  const __m128i lo = IntegerPair<M>(_mm_unpacklo_epi8(s4, zero), _mm_unpacklo_epi8(b4, zero));
  const __m128i hi = IntegerPair<M>(_mm_unpackhi_epi8(s4, zero), _mm_unpackhi_epi8(b4, zero));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(lo, hi));
}

// --- Single precision, four pixels per register, one register per channel. ---

struct Quad {
  __m128 b, g, r, a;
};

Quad Load(const std::uint8_t* p) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i byte = _mm_set1_epi32(0xFF);
  return {_mm_cvtepi32_ps(_mm_and_si128(v, byte)), _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(v, 8), byte)),
          _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(v, 16), byte)), _mm_cvtepi32_ps(_mm_srli_epi32(v, 24))};
}

__m128i Pack(__m128 b, __m128 g, __m128 r, __m128 a) {
  return _mm_or_si128(_mm_or_si128(_mm_cvtps_epi32(b), _mm_slli_epi32(_mm_cvtps_epi32(g), 8)),
                      _mm_or_si128(_mm_slli_epi32(_mm_cvtps_epi32(r), 16), _mm_slli_epi32(_mm_cvtps_epi32(a), 24)));
}

__m128 SelectF(__m128 mask, __m128 a, __m128 b) { return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b)); }

const __m128 kZero = _mm_setzero_ps();
const __m128 kOne = _mm_set1_ps(1);
const __m128 kHalf = _mm_set1_ps(0.5f);

__m128 BurnF(__m128 cb, __m128 cs) {
  const __m128 q = _mm_min_ps(kOne, _mm_div_ps(_mm_sub_ps(kOne, cb), _mm_max_ps(cs, _mm_set1_ps(1e-30f))));
  const __m128 v = SelectF(_mm_cmple_ps(cs, kZero), kZero, _mm_sub_ps(kOne, q));
  return SelectF(_mm_cmpge_ps(cb, kOne), kOne, v);
}

__m128 DodgeF(__m128 cb, __m128 cs) {
  const __m128 q = _mm_min_ps(kOne, _mm_div_ps(cb, _mm_max_ps(_mm_sub_ps(kOne, cs), _mm_set1_ps(1e-30f))));
  const __m128 v = SelectF(_mm_cmpge_ps(cs, kOne), kOne, q);
  return SelectF(_mm_cmple_ps(cb, kZero), kZero, v);
}

template <BlendMode M>
__m128 FloatSeparable(__m128 cb, __m128 cs) {
  if constexpr (M == BlendMode::ColorBurn) {
    return BurnF(cb, cs);
  } else if constexpr (M == BlendMode::ColorDodge) {
    return DodgeF(cb, cs);
  } else if constexpr (M == BlendMode::VividLight) {
    const __m128 s2 = _mm_add_ps(cs, cs);
    return SelectF(_mm_cmple_ps(cs, kHalf), BurnF(cb, s2), DodgeF(cb, _mm_sub_ps(s2, kOne)));
  } else if constexpr (M == BlendMode::SoftLight) {
    const __m128 s2 = _mm_add_ps(cs, cs);
    const __m128 darker = _mm_sub_ps(cb, _mm_mul_ps(_mm_mul_ps(_mm_sub_ps(kOne, s2), cb), _mm_sub_ps(kOne, cb)));
    const __m128 poly = _mm_mul_ps(
        _mm_add_ps(_mm_mul_ps(_mm_sub_ps(_mm_mul_ps(_mm_set1_ps(16), cb), _mm_set1_ps(12)), cb), _mm_set1_ps(4)), cb);
    const __m128 d = SelectF(_mm_cmple_ps(cb, _mm_set1_ps(0.25f)), poly, _mm_sqrt_ps(cb));
    const __m128 lighter = _mm_add_ps(cb, _mm_mul_ps(_mm_sub_ps(s2, kOne), _mm_sub_ps(d, cb)));
    return SelectF(_mm_cmple_ps(cs, kHalf), darker, lighter);
  } else {
    static_assert(M == BlendMode::Division);
    const __m128 q = _mm_min_ps(kOne, _mm_div_ps(cb, _mm_max_ps(cs, _mm_set1_ps(1e-30f))));
    const __m128 zeroSource = SelectF(_mm_cmpgt_ps(cb, kZero), kOne, kZero);
    return SelectF(_mm_cmple_ps(cs, kZero), zeroSource, q);
  }
}

struct Rgb4 {
  __m128 r, g, b;
};

__m128 LumF(const Rgb4& c) {
  return _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(0.3f), c.r), _mm_mul_ps(_mm_set1_ps(0.59f), c.g)),
                    _mm_mul_ps(_mm_set1_ps(0.11f), c.b));
}

__m128 Min3(const Rgb4& c) { return _mm_min_ps(c.r, _mm_min_ps(c.g, c.b)); }
__m128 Max3(const Rgb4& c) { return _mm_max_ps(c.r, _mm_max_ps(c.g, c.b)); }

Rgb4 ClipColorF(const Rgb4& c) {
  const __m128 l = LumF(c), n = Min3(c), x = Max3(c);
  const __m128 low = _mm_cmplt_ps(n, kZero), high = _mm_cmpgt_ps(x, kOne);
  const __m128 kn = _mm_div_ps(l, _mm_max_ps(_mm_sub_ps(l, n), _mm_set1_ps(1e-30f)));
  const __m128 kx = _mm_div_ps(_mm_sub_ps(kOne, l), _mm_max_ps(_mm_sub_ps(x, l), _mm_set1_ps(1e-30f)));
  const auto one = [&](__m128 v) {
    v = SelectF(low, _mm_add_ps(l, _mm_mul_ps(_mm_sub_ps(v, l), kn)), v);
    return SelectF(high, _mm_add_ps(l, _mm_mul_ps(_mm_sub_ps(v, l), kx)), v);
  };
  return {one(c.r), one(c.g), one(c.b)};
}

Rgb4 SetLumF(const Rgb4& c, __m128 l) {
  const __m128 d = _mm_sub_ps(l, LumF(c));
  return ClipColorF({_mm_add_ps(c.r, d), _mm_add_ps(c.g, d), _mm_add_ps(c.b, d)});
}

Rgb4 SetSatF(const Rgb4& c, __m128 s) {
  const __m128 n = Min3(c), x = Max3(c);
  const __m128 range = _mm_sub_ps(x, n);
  const __m128 k = _mm_and_ps(_mm_cmpgt_ps(range, kZero), _mm_div_ps(s, _mm_max_ps(range, _mm_set1_ps(1e-30f))));
  return {_mm_mul_ps(_mm_sub_ps(c.r, n), k), _mm_mul_ps(_mm_sub_ps(c.g, n), k), _mm_mul_ps(_mm_sub_ps(c.b, n), k)};
}

template <BlendMode M>
Rgb4 FloatWhole(const Rgb4& cb, const Rgb4& cs, const Quad& b, const Quad& s) {
  if constexpr (M == BlendMode::Hue) {
    return SetLumF(SetSatF(cs, _mm_sub_ps(Max3(cb), Min3(cb))), LumF(cb));
  } else if constexpr (M == BlendMode::Saturation) {
    return SetLumF(SetSatF(cb, _mm_sub_ps(Max3(cs), Min3(cs))), LumF(cb));
  } else if constexpr (M == BlendMode::Color) {
    return SetLumF(cs, LumF(cb));
  } else if constexpr (M == BlendMode::Luminosity) {
    return SetLumF(cb, LumF(cs));
  } else {
    static_assert(M == BlendMode::DarkerColor || M == BlendMode::LighterColor);
    // Integers below 2^24: exact in single precision.
    const auto lum = [](const Quad& q) {
      return _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(30), q.r), _mm_mul_ps(_mm_set1_ps(59), q.g)),
                        _mm_mul_ps(_mm_set1_ps(11), q.b));
    };
    const __m128 ls = _mm_mul_ps(lum(s), b.a), lb = _mm_mul_ps(lum(b), s.a);
    const __m128 source = M == BlendMode::DarkerColor ? _mm_cmplt_ps(ls, lb) : _mm_cmpgt_ps(ls, lb);
    return {SelectF(source, cs.r, cb.r), SelectF(source, cs.g, cb.g), SelectF(source, cs.b, cb.b)};
  }
}

template <BlendMode M>
void FloatQuad(const std::uint8_t* bp, const std::uint8_t* sp, std::uint8_t* out, std::int32_t, std::uint32_t) {
  const Quad s = Load(sp), b = Load(bp);
  const __m128 is = _mm_and_ps(_mm_div_ps(kOne, s.a), _mm_cmpgt_ps(s.a, kZero));
  const __m128 ib = _mm_and_ps(_mm_div_ps(kOne, b.a), _mm_cmpgt_ps(b.a, kZero));
  const Rgb4 cs{_mm_min_ps(kOne, _mm_mul_ps(s.r, is)), _mm_min_ps(kOne, _mm_mul_ps(s.g, is)),
                _mm_min_ps(kOne, _mm_mul_ps(s.b, is))};
  const Rgb4 cb{_mm_min_ps(kOne, _mm_mul_ps(b.r, ib)), _mm_min_ps(kOne, _mm_mul_ps(b.g, ib)),
                _mm_min_ps(kOne, _mm_mul_ps(b.b, ib))};
  Rgb4 blended;
  if constexpr (M == BlendMode::Hue || M == BlendMode::Saturation || M == BlendMode::Color ||
                M == BlendMode::Luminosity || M == BlendMode::DarkerColor || M == BlendMode::LighterColor) {
    blended = FloatWhole<M>(cb, cs, b, s);
  } else {
    blended = {FloatSeparable<M>(cb.r, cs.r), FloatSeparable<M>(cb.g, cs.g), FloatSeparable<M>(cb.b, cs.b)};
  }
  const __m128 full = _mm_set1_ps(255), unit = _mm_set1_ps(1.0f / 255);
  const __m128 kb = _mm_sub_ps(full, b.a), ks = _mm_sub_ps(full, s.a), sab = _mm_mul_ps(s.a, b.a);
  const __m128 alpha = _mm_mul_ps(_mm_add_ps(_mm_mul_ps(s.a, full), _mm_mul_ps(b.a, ks)), unit);
  const auto channel = [&](__m128 sc, __m128 bc, __m128 x) {
    const __m128 v = _mm_mul_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(sc, kb), _mm_mul_ps(bc, ks)), _mm_mul_ps(sab, x)), unit);
    return _mm_min_ps(_mm_max_ps(v, kZero), alpha);
  };
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                   Pack(channel(s.b, b.b, blended.b), channel(s.g, b.g, blended.g),
                        channel(s.r, b.r, blended.r), alpha));
}

__m128i Mul32(__m128i a, __m128i b) {
  const __m128i even = _mm_mul_epu32(a, b);
  const __m128i odd = _mm_mul_epu32(_mm_srli_si128(a, 4), _mm_srli_si128(b, 4));
  return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                            _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
}

__m128i Hash4(__m128i h) {
  h = _mm_xor_si128(h, _mm_srli_epi32(h, 16));
  h = Mul32(h, _mm_set1_epi32(0x7FEB352D));
  h = _mm_xor_si128(h, _mm_srli_epi32(h, 15));
  h = Mul32(h, _mm_set1_epi32(static_cast<int>(0x846CA68Bu)));
  return _mm_xor_si128(h, _mm_srli_epi32(h, 16));
}

void DissolveQuad(const std::uint8_t* bp, const std::uint8_t* sp, std::uint8_t* out, std::int32_t x,
                  std::uint32_t rowKey) {
  const __m128i places = _mm_add_epi32(_mm_set1_epi32(x), _mm_set_epi32(3, 2, 1, 0));
  const __m128i u = _mm_srli_epi32(Hash4(_mm_xor_si128(places, _mm_set1_epi32(static_cast<int>(rowKey)))), 16);
  const __m128i s4 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sp));
  const __m128i b4 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bp));
  const __m128i as = _mm_srli_epi32(s4, 24);
  // u × 255 < α × 65536, both below 2^31.
  const __m128i take = _mm_cmplt_epi32(_mm_sub_epi32(_mm_slli_epi32(u, 8), u), _mm_slli_epi32(as, 16));
  const Quad s = Load(sp);
  const __m128 half = _mm_cvtepi32_ps(_mm_srli_epi32(as, 1));
  const __m128 divisor = _mm_max_ps(s.a, kOne);
  const auto straight = [&](__m128 c) {
    const __m128 q = _mm_div_ps(_mm_add_ps(_mm_mul_ps(c, _mm_set1_ps(255)), half), divisor);
    const __m128i v = _mm_cvttps_epi32(q), most = _mm_set1_epi32(255);
    return Select(_mm_cmpgt_epi32(v, most), most, v);
  };
  const __m128i opaque = _mm_or_si128(
      _mm_or_si128(straight(s.b), _mm_slli_epi32(straight(s.g), 8)),
      _mm_or_si128(_mm_slli_epi32(straight(s.r), 16), _mm_set1_epi32(static_cast<int>(0xFF000000u))));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), Select(take, opaque, b4));
}

template <BlendMode M>
constexpr auto QuadFor() {
  if constexpr (M == BlendMode::Dissolve) {
    return DissolveQuad;
  } else if constexpr (M == BlendMode::ColorBurn || M == BlendMode::ColorDodge || M == BlendMode::SoftLight ||
                       M == BlendMode::VividLight || M == BlendMode::Division || M == BlendMode::Hue ||
                       M == BlendMode::Saturation || M == BlendMode::Color || M == BlendMode::Luminosity ||
                       M == BlendMode::DarkerColor || M == BlendMode::LighterColor) {
    return FloatQuad<M>;
  } else {
    return IntegerQuad<M>;
  }
}

// A row through one mode's kernel, four pixels at a time; the last pixels through the same
// kernel, so that every pixel is computed alike.
template <BlendMode M>
void QuadRow(const std::uint8_t* backdrop, const std::uint8_t* source, std::uint8_t* out, std::int32_t count,
             std::int32_t x, std::uint32_t rowKey) {
  constexpr auto quad = QuadFor<M>();
  std::int32_t i = 0;
  for (; i + 4 <= count; i += 4) quad(backdrop + 4 * i, source + 4 * i, out + 4 * i, x + i, rowKey);
  if (i < count) {
    alignas(16) std::uint8_t b[16] = {}, s[16] = {}, o[16];
    const std::size_t bytes = 4 * std::size_t(count - i);
    std::memcpy(b, backdrop + 4 * i, bytes);
    std::memcpy(s, source + 4 * i, bytes);
    quad(b, s, o, x + i, rowKey);
    std::memcpy(out + 4 * i, o, bytes);
  }
}

using RowKernel = void (*)(const std::uint8_t*, const std::uint8_t*, std::uint8_t*, std::int32_t, std::int32_t,
                           std::uint32_t);

template <std::size_t... I>
constexpr std::array<RowKernel, sizeof...(I)> RowKernels(std::index_sequence<I...>) {
  return {QuadRow<static_cast<BlendMode>(I)>...};
}

constexpr auto kRowKernels = RowKernels(std::make_index_sequence<BlendModeCount>());

#endif  // __SSE2__

}  // namespace

void BlendRowReference(BlendMode mode, const std::uint8_t* backdrop, const std::uint8_t* source,
                       std::uint8_t* out, std::int32_t count, std::int32_t x, std::int32_t y) {
  const std::uint32_t rowKey = RowKey(y);
  for (std::int32_t i = 0; i < count; ++i) {
    ReferencePixel(mode, backdrop + 4 * i, source + 4 * i, out + 4 * i, x + i, rowKey);
  }
}

void BlendRow(BlendMode mode, const std::uint8_t* backdrop, const std::uint8_t* source, std::uint8_t* out,
              std::int32_t count, std::int32_t x, std::int32_t y) {
#if defined(__SSE2__)
  kRowKernels[static_cast<std::size_t>(mode)](backdrop, source, out, count, x, RowKey(y));
#else
  BlendRowReference(mode, backdrop, source, out, count, x, y);
#endif
}

namespace {

// Porter-Duff factors for the source and the destination, in bytes.
enum class Factor { Zero, One, SourceAlpha, InverseSourceAlpha, DestinationAlpha, InverseDestinationAlpha };

std::array<Factor, 2> FactorsOf(CompositeMode mode) {
  switch (mode) {
    case CompositeMode::SourceOver: return {Factor::One, Factor::InverseSourceAlpha};
    case CompositeMode::DestinationOver: return {Factor::InverseDestinationAlpha, Factor::One};
    case CompositeMode::SourceIn: return {Factor::DestinationAlpha, Factor::Zero};
    case CompositeMode::DestinationIn: return {Factor::Zero, Factor::SourceAlpha};
    case CompositeMode::SourceOut: return {Factor::InverseDestinationAlpha, Factor::Zero};
    case CompositeMode::DestinationOut: return {Factor::Zero, Factor::InverseSourceAlpha};
    case CompositeMode::SourceAtop: return {Factor::DestinationAlpha, Factor::InverseSourceAlpha};
    case CompositeMode::DestinationAtop: return {Factor::InverseDestinationAlpha, Factor::SourceAlpha};
    case CompositeMode::Xor: return {Factor::InverseDestinationAlpha, Factor::InverseSourceAlpha};
    default: return {Factor::One, Factor::Zero};
  }
}

int FactorValue(Factor f, int as, int ad) {
  switch (f) {
    case Factor::Zero: return 0;
    case Factor::One: return 255;
    case Factor::SourceAlpha: return as;
    case Factor::InverseSourceAlpha: return 255 - as;
    case Factor::DestinationAlpha: return ad;
    case Factor::InverseDestinationAlpha: return 255 - ad;
  }
  return 0;
}

#if defined(__SSE2__)
__m128i FactorLanes(Factor f, __m128i as, __m128i ad) {
  const __m128i k255 = _mm_set1_epi16(255);
  switch (f) {
    case Factor::Zero: return _mm_setzero_si128();
    case Factor::One: return k255;
    case Factor::SourceAlpha: return as;
    case Factor::InverseSourceAlpha: return _mm_sub_epi16(k255, as);
    case Factor::DestinationAlpha: return ad;
    case Factor::InverseDestinationAlpha: return _mm_sub_epi16(k255, ad);
  }
  return _mm_setzero_si128();
}

template <Factor FS, Factor FD>
void CompositeFactors(const std::uint8_t* d, const std::uint8_t* s, std::uint8_t* out, std::int32_t count) {
  const __m128i zero = _mm_setzero_si128();
  const auto pair = [&](__m128i sp, __m128i dp) {
    const __m128i as = Splat(sp), ad = Splat(dp);
    return Div255(_mm_add_epi16(Mul(sp, FactorLanes(FS, as, ad)), Mul(dp, FactorLanes(FD, as, ad))));
  };
  std::int32_t i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128i s4 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * i));
    const __m128i d4 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 4 * i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * i),
                     _mm_packus_epi16(pair(_mm_unpacklo_epi8(s4, zero), _mm_unpacklo_epi8(d4, zero)),
                                      pair(_mm_unpackhi_epi8(s4, zero), _mm_unpackhi_epi8(d4, zero))));
  }
  for (; i < count; ++i) {
    for (int c = 0; c < 4; ++c) {
      const int v = s[4 * i + c] * FactorValue(FS, s[4 * i + 3], d[4 * i + 3]) +
                    d[4 * i + c] * FactorValue(FD, s[4 * i + 3], d[4 * i + 3]);
      out[4 * i + c] = static_cast<std::uint8_t>((v + 127) / 255);
    }
  }
}
#endif

}  // namespace

void CompositeRowReference(CompositeMode mode, const std::uint8_t* destination, const std::uint8_t* source,
                           std::uint8_t* out, std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i) {
    const std::uint8_t* s = source + 4 * i;
    const std::uint8_t* d = destination + 4 * i;
    std::uint8_t result[4];
    if (mode == CompositeMode::Plus) {
      for (int c = 0; c < 4; ++c) result[c] = static_cast<std::uint8_t>(std::min(255, s[c] + d[c]));
    } else {
      const auto [fs, fd] = FactorsOf(mode);
      const int ks = FactorValue(fs, s[3], d[3]), kd = FactorValue(fd, s[3], d[3]);
      for (int c = 0; c < 4; ++c) result[c] = static_cast<std::uint8_t>((s[c] * ks + d[c] * kd + 127) / 255);
    }
    std::memcpy(out + 4 * i, result, 4);
  }
}

void CompositeRow(CompositeMode mode, const std::uint8_t* destination, const std::uint8_t* source,
                  std::uint8_t* out, std::int32_t count) {
#if defined(__SSE2__)
  using F = Factor;
  switch (mode) {
    case CompositeMode::SourceCopy:
    case CompositeMode::BoundedSourceCopy: std::memmove(out, source, 4 * std::size_t(count)); return;
    case CompositeMode::Plus: {
      std::int32_t i = 0;
      for (; i + 4 <= count; i += 4) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * i),
                         _mm_adds_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 4 * i)),
                                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(destination + 4 * i))));
      }
      CompositeRowReference(mode, destination + 4 * i, source + 4 * i, out + 4 * i, count - i);
      return;
    }
    case CompositeMode::SourceOver: return CompositeFactors<F::One, F::InverseSourceAlpha>(destination, source, out, count);
    case CompositeMode::DestinationOver: return CompositeFactors<F::InverseDestinationAlpha, F::One>(destination, source, out, count);
    case CompositeMode::SourceIn: return CompositeFactors<F::DestinationAlpha, F::Zero>(destination, source, out, count);
    case CompositeMode::DestinationIn: return CompositeFactors<F::Zero, F::SourceAlpha>(destination, source, out, count);
    case CompositeMode::SourceOut: return CompositeFactors<F::InverseDestinationAlpha, F::Zero>(destination, source, out, count);
    case CompositeMode::DestinationOut: return CompositeFactors<F::Zero, F::InverseSourceAlpha>(destination, source, out, count);
    case CompositeMode::SourceAtop: return CompositeFactors<F::DestinationAlpha, F::InverseSourceAlpha>(destination, source, out, count);
    case CompositeMode::DestinationAtop: return CompositeFactors<F::InverseDestinationAlpha, F::SourceAlpha>(destination, source, out, count);
    case CompositeMode::Xor: return CompositeFactors<F::InverseDestinationAlpha, F::InverseSourceAlpha>(destination, source, out, count);
  }
#endif
  if (mode == CompositeMode::SourceCopy || mode == CompositeMode::BoundedSourceCopy) {
    std::memmove(out, source, 4 * std::size_t(count));
    return;
  }
  CompositeRowReference(mode, destination, source, out, count);
}

}  // namespace Platform::Graphics::detail
