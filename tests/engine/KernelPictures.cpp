/*
 * Makes effects and bitmaps for kernel tests and turns effect output back into bitmaps. Painted is
 * the base: it asks a function for every pixel and packs the answers into BGRA bytes. Rendered
 * uses it to copy an evaluated region, and LutTable to lay out a lookup table, of which
 * IdentityLut is the plain case.
 */
#include "KernelPictures.h"

#include <cmath>
#include <vector>

namespace Inkora::Testing {

std::shared_ptr<CustomEffect> EffectOn(std::shared_ptr<const EffectDefinition> definition,
                                       std::shared_ptr<Image> input) {
  auto effect = CustomEffect::Create(std::move(definition));
  effect->SetInput(0, std::move(input));
  return effect;
}

std::shared_ptr<Bitmap> Rendered(const Effect& effect, const RectI& rect) {
  const PixelRegion region = effect.Evaluate(rect, {});
  return Painted({static_cast<std::uint32_t>(rect.Width()), static_cast<std::uint32_t>(rect.Height())},
                 [&](std::uint32_t x, std::uint32_t y) {
                   // Bitmap coordinates start at 0 while the region uses those of rect: with left
                   // = -9, bitmap column 0 reads region column -9.
                   return At(region, rect.left + static_cast<std::int32_t>(x), rect.top + static_cast<std::int32_t>(y));
                 });
}

RectI RectOf(const Bitmap& bitmap) {
  return {0, 0, static_cast<std::int32_t>(bitmap.PixelSize().width),
          static_cast<std::int32_t>(bitmap.PixelSize().height)};
}

std::shared_ptr<Bitmap> LutTable(const ColorMap& map) {
  return Painted({64, 4096}, [&](std::uint32_t x, std::uint32_t y) {
    const auto level = [](std::uint32_t i) { return static_cast<float>(i) * 255.0f / 63.0f; };
    // Red runs along the row, green repeats every 64 rows and blue steps once per 64 rows: row 200
    // holds green 8 and blue 3.
    const auto rgb = map(level(x), level(y % 64), level(y / 64));
    return Bgra{rgb[2], rgb[1], rgb[0], 255};
  });
}

std::shared_ptr<Bitmap> IdentityLut() {
  return LutTable([](float r, float g, float b) {
    // Rounds to the nearest byte: level 13 is 52.62 and becomes 53, where a plain cast would give
    // 52.
    return std::array<int, 3>{static_cast<int>(std::lround(r)), static_cast<int>(std::lround(g)),
                              static_cast<int>(std::lround(b))};
  });
}

std::shared_ptr<Bitmap> Painted(SizeU size, const std::function<Bgra(std::uint32_t x, std::uint32_t y)>& color) {
  std::vector<std::uint8_t> bytes(std::size_t{size.width} * size.height * 4);
  for (std::uint32_t y = 0; y < size.height; ++y) {
    for (std::uint32_t x = 0; x < size.width; ++x) {
      const Bgra p = color(x, y);
      std::uint8_t* out = &bytes[(std::size_t{y} * size.width + x) * 4];
      out[0] = static_cast<std::uint8_t>(p.b);
      out[1] = static_cast<std::uint8_t>(p.g);
      out[2] = static_cast<std::uint8_t>(p.r);
      out[3] = static_cast<std::uint8_t>(p.a);
    }
  }
  return Bitmap::Create(size, bytes, size.width * 4);
}

}  // namespace Inkora::Testing
