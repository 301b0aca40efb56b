/*
 * Builds input bitmaps for effect tests and reads evaluated regions back for comparison. The
 * bitmap builders fill a tightly packed byte vector in blue, green, red, alpha order and hand it
 * to Bitmap::Create with a stride of four bytes per pixel. Their content depends on nothing but
 * the arguments, so a failure repeats from run to run. On the way back, Whole evaluates an effect
 * and MaxDifference compares two regions through At.
 */
#include "EffectPictures.h"

#include <algorithm>
#include <cstdlib>
#include <random>

namespace Platform::Graphics::Testing {

// The width must not be zero and should divide the pixel count, as the height is their quotient: 4
// pixels at width 2 make 2 rows.
std::shared_ptr<Bitmap> BitmapOf(std::uint32_t width, const std::vector<Bgra>& pixels) {
  std::vector<std::uint8_t> bytes;
  for (const Bgra& p : pixels) {
    for (int v : {p.b, p.g, p.r, p.a}) bytes.push_back(static_cast<std::uint8_t>(v));
  }
  return Bitmap::Create({width, static_cast<std::uint32_t>(pixels.size() / width)}, bytes, width * 4);
}

std::shared_ptr<Bitmap> Noise(SizeU size, std::uint32_t seed, bool translucent) {
  // The standard fixes this generator's sequence, so a seed gives the same bytes on every
  // platform.
  std::mt19937 random(seed);
  std::vector<std::uint8_t> bytes(std::size_t{size.width} * size.height * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 4) {
    const int a = translucent ? static_cast<int>(random() % 256) : 255;
    // Drawing from 0 to a keeps the colour premultiplied; the + 1 also avoids a modulo by zero
    // when a is 0.
    for (int c = 0; c < 3; ++c) bytes[i + c] = static_cast<std::uint8_t>(random() % (a + 1));
    bytes[i + 3] = static_cast<std::uint8_t>(a);
  }
  return Bitmap::Create(size, bytes, size.width * 4);
}

std::shared_ptr<Bitmap> Scene(SizeU size) {
  std::vector<std::uint8_t> bytes(std::size_t{size.width} * size.height * 4);
  for (std::uint32_t y = 0; y < size.height; ++y) {
    for (std::uint32_t x = 0; x < size.width; ++x) {
      const bool corner = (x < size.width / 5 || x >= size.width * 4 / 5) && y < size.height / 4;
      // Corner alpha runs from 80 to 229, so it is neither clear nor opaque.
      const int a = corner ? static_cast<int>(80 + (x * 7 + y * 5) % 150) : 255;
      int r = static_cast<int>(x * 255 / size.width), g = static_cast<int>(y * 255 / size.height);
      int b = (x > size.width / 2) != (y > size.height / 2) ? 230 : 20;
      if (x == size.width / 3) r = g = b = 255;
      std::uint8_t* p = &bytes[(std::size_t{y} * size.width + x) * 4];
      // Colours are chosen straight and premultiplied here: blue 230 at alpha 80 is stored as 72.
      p[0] = static_cast<std::uint8_t>(b * a / 255);
      p[1] = static_cast<std::uint8_t>(g * a / 255);
      p[2] = static_cast<std::uint8_t>(r * a / 255);
      p[3] = static_cast<std::uint8_t>(a);
    }
  }
  return Bitmap::Create(size, bytes, size.width * 4);
}

Bgra At(const PixelRegion& region, std::int32_t x, std::int32_t y) {
  const std::uint32_t p = region.Pixel(x, y);
  return {static_cast<int>(p & 255), static_cast<int>(p >> 8 & 255), static_cast<int>(p >> 16 & 255),
          static_cast<int>(p >> 24)};
}

PixelRegion Whole(const Effect& effect) { return effect.Evaluate(effect.OutputBounds({}), {}); }

int MaxDifference(const PixelRegion& a, const PixelRegion& b, const RectI& rect) {
  int worst = 0;
  for (std::int32_t y = rect.top; y < rect.bottom; ++y) {
    for (std::int32_t x = rect.left; x < rect.right; ++x) {
      const Bgra p = At(a, x, y), q = At(b, x, y);
      // The channels are ints, so the differences can go below zero before abs; an empty rect
      // leaves the result at 0.
      worst = std::max({worst, std::abs(p.b - q.b), std::abs(p.g - q.g), std::abs(p.r - q.r), std::abs(p.a - q.a)});
    }
  }
  return worst;
}

std::vector<detail::SimdLevel> SimdLevels() {
  std::vector<detail::SimdLevel> levels;
  // Counts up through the enumerators' values, which must therefore be consecutive from 0.
  for (int l = 0; l <= static_cast<int>(detail::SupportedSimdLevel()); ++l) levels.push_back(static_cast<detail::SimdLevel>(l));
  return levels;
}

}  // namespace Platform::Graphics::Testing
