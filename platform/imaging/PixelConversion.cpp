/*
 * Converts rows of pixels between channel orders and alpha forms, one pixel at a time. Some
 * functions rewrite a row in place; those that produce RGBA or RGB fill a separate row. Undoing
 * premultiplication goes through a shared table, built once on first use, so that no pixel costs a
 * division.
 */
#include "platform/imaging/PixelConversion.h"

#include <algorithm>
#include <array>

namespace Platform::Imaging::Detail {

namespace {
using UnpremultiplyTable = std::array<std::array<std::uint8_t, 256>, 256>;  // [alpha][colour]

const UnpremultiplyTable& Table() {
  static const UnpremultiplyTable table = [] {
    UnpremultiplyTable t{};
    // Alpha 0 is skipped: its row stays zero and nothing is divided by 0. Adding a / 2 rounds to
    // nearest: c = 100, a = 128 gives 25564 / 128 = 199. A colour above its alpha, such as 200 at
    // 100, would give 510 and is capped at 255.
    for (std::uint32_t a = 1; a < 256; ++a)
      for (std::uint32_t c = 0; c < 256; ++c) t[a][c] = static_cast<std::uint8_t>(std::min(255u, (c * 255 + a / 2) / a));
    return t;
  }();
  return table;
}

// Byte offsets of red, green and blue within a source pixel.
struct Order {
  int r, g, b;
};
constexpr Order OrderOf(BitmapPixelFormat format) {
  return format == BitmapPixelFormat::Bgra8 ? Order{2, 1, 0} : Order{0, 1, 2};
}
}  // namespace

std::uint8_t Unpremultiply(std::uint8_t c, std::uint8_t a) { return Table()[a][c]; }

void PremultiplyRow(std::uint8_t* p, std::uint32_t count) {
  for (std::uint32_t i = 0; i < count; ++i, p += 4) {
    std::uint32_t a = p[3];
    if (a == 255) continue;
    p[0] = Premultiply(p[0], a);
    p[1] = Premultiply(p[1], a);
    p[2] = Premultiply(p[2], a);
  }
}

void ToStraightRgba(const std::uint8_t* s, std::uint8_t* d, std::uint32_t count, BitmapPixelFormat format,
                    BitmapAlphaMode alpha) {
  const Order o = OrderOf(format);
  const UnpremultiplyTable& table = Table();
  for (std::uint32_t i = 0; i < count; ++i, s += 4, d += 4) {
    std::uint8_t a = alpha == BitmapAlphaMode::Ignore ? 255 : s[3];
    // At alpha 255 premultiplied and straight colours are equal, so those pixels are only
    // reordered, as are straight and ignored-alpha ones.
    if (alpha == BitmapAlphaMode::Premultiplied && a != 255) {
      const auto& row = table[a];
      d[0] = row[s[o.r]];
      d[1] = row[s[o.g]];
      d[2] = row[s[o.b]];
    } else {
      d[0] = s[o.r];
      d[1] = s[o.g];
      d[2] = s[o.b];
    }
    d[3] = a;
  }
}

void ToRgb(const std::uint8_t* s, std::uint8_t* d, std::uint32_t count, BitmapPixelFormat format) {
  const Order o = OrderOf(format);
  for (std::uint32_t i = 0; i < count; ++i, s += 4, d += 3) {
    d[0] = s[o.r];
    d[1] = s[o.g];
    d[2] = s[o.b];
  }
}

void CmykToBgraRow(std::uint8_t* p, std::uint32_t count, bool inverted) {
  for (std::uint32_t i = 0; i < count; ++i, p += 4) {
    // All four inks are read before the first write, because the output overwrites them. Not
    // inverted, c = 255 with k = 0 turns into 0 and 255, so red becomes 0.
    std::uint32_t c = p[0], m = p[1], y = p[2], k = p[3];
    if (!inverted) {
      c = 255 - c;
      m = 255 - m;
      y = 255 - y;
      k = 255 - k;
    }
    // With inverted inks each value is already the light that passes: channel = ink' × key' / 255.
    p[0] = Premultiply(y, k);
    p[1] = Premultiply(m, k);
    p[2] = Premultiply(c, k);
    p[3] = 255;
  }
}

void ClampToAlphaRow(std::uint8_t* p, std::uint32_t count) {
  for (std::uint32_t i = 0; i < count; ++i, p += 4) {
    std::uint8_t a = p[3];
    p[0] = std::min(p[0], a);
    p[1] = std::min(p[1], a);
    p[2] = std::min(p[2], a);
  }
}

}  // namespace Platform::Imaging::Detail
