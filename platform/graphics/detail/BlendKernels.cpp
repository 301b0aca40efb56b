#include "platform/graphics/detail/BlendKernels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/graphics/detail/SimdKernels.h"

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
  Kernels().blendRows[static_cast<std::size_t>(mode)](backdrop, source, out, count, x, RowKey(y));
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
  Kernels().compositeRows[static_cast<std::size_t>(mode)](destination, source, out, count);
}

}  // namespace Platform::Graphics::detail
