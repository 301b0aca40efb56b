#pragma once

#include <array>
#include <functional>
#include <memory>

#include "EffectPictures.h"
#include "platform/graphics/CustomEffect.h"

namespace Inkora::Testing {

using namespace Platform::Graphics;
using namespace Platform::Graphics::Testing;

// A new effect of that kind with `input` as input 0.
std::shared_ptr<CustomEffect> EffectOn(std::shared_ptr<const EffectDefinition> definition,
                                       std::shared_ptr<Image> input);

// The effect's output over `rect` (pixels at 96 DPI) as a bitmap of that size.
std::shared_ptr<Bitmap> Rendered(const Effect& effect, const RectI& rect);

// The pixel rectangle of a bitmap at the origin.
RectI RectOf(const Bitmap& bitmap);

// A 64 × 4096 opaque lookup table: grid point (r, g, b) holds `map` of the colour it stands for,
// each channel i × 255 / 63, as red, green, blue bytes.
using ColorMap = std::function<std::array<int, 3>(float r, float g, float b)>;
std::shared_ptr<Bitmap> LutTable(const ColorMap& map);
// The table that changes nothing.
std::shared_ptr<Bitmap> IdentityLut();

// A picture of `size` whose pixel (x, y) holds the premultiplied bytes `color(x, y)`.
std::shared_ptr<Bitmap> Painted(SizeU size, const std::function<Bgra(std::uint32_t x, std::uint32_t y)>& color);

}  // namespace Inkora::Testing
