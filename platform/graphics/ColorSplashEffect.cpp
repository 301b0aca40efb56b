/*
 * Keeps the colour of pixels whose hue falls in a chosen range and tones the others. Definition
 * describes the seven constants and registers SplashRow as the row kernel; SplashRow reads them by
 * the same indexes, gets each hue from HueOf and tests it with InRange.
 */
#include "platform/graphics/ColorSplashEffect.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace Platform::Graphics {
namespace {

bool InRange(double hue, float low, float high) {
  if (low < 0 || high < 0) return false;
  // With low 0.9 and high 0.1 the range wraps, so 0.95 and 0.05 are inside and 0.5 is not.
  return low <= high ? hue >= low && hue <= high : hue >= low || hue <= high;
}

void SplashRow(const CustomKernelArgs& args, std::int32_t y, std::uint8_t* row) {
  const PixelRegion& in = args.inputs[0];
  const auto k = args.constants;
  // Mode 1 or less gives 0, 2 or more gives 1, and 1.5 an even mix.
  const double sepia = std::clamp(k[ColorSplashEffect::Mode] - 1.0, 0.0, 1.0);
  for (std::int32_t x = args.output.left; x < args.output.right; ++x) {
    std::uint8_t* out = row + 4 * std::size_t(x - args.output.left);
    const std::uint32_t pixel = in.Pixel(x, y);
    // The pixel is copied first, so the early exits below leave it unchanged and alpha is never
    // rewritten.
    std::memcpy(out, &pixel, 4);
    const int a = out[3];
    // Also keeps the divisions by alpha below from dividing by zero.
    if (a == 0) continue;
    // Straight colour, rounded: the picker reads straight bytes.
    const int b = std::min(255, (out[0] * 255 + a / 2) / a), g = std::min(255, (out[1] * 255 + a / 2) / a),
              r = std::min(255, (out[2] * 255 + a / 2) / a);
    const double hue = ColorSplashEffect::HueOf(r, g, b);
    bool keep = false;
    for (int i = 0; i < 3; ++i) keep = keep || InRange(hue, k[i], k[i + 3]);
    if (keep) continue;
    const double grey = (0.299 * r + 0.587 * g + 0.114 * b) / 255;
    // In the byte order of the pixel: blue, green, red.
    const double toned[3] = {std::min(1.0, (0.272 * r + 0.534 * g + 0.131 * b) / 255),
                             std::min(1.0, (0.349 * r + 0.686 * g + 0.168 * b) / 255),
                             std::min(1.0, (0.393 * r + 0.769 * g + 0.189 * b) / 255)};
    for (int c = 0; c < 3; ++c) {
      const double v = grey * (1 - sepia) + toned[c] * sepia;
      // The toned value is straight, so multiplying by alpha both premultiplies it and brings it
      // to byte range.
      out[c] = static_cast<std::uint8_t>(std::lround(v * a));
    }
  }
}

}  // namespace

double ColorSplashEffect::HueOf(int r, int g, int b) {
  double k = 0, rr = r, gg = g, bb = b;
  if (gg < bb) {
    std::swap(gg, bb);
    k = -1;
  }
  if (rr < gg) {
    std::swap(rr, gg);
    k = -1.0 / 3 - k;
  }
  const double m = std::min(gg, bb);
  // Pure green is swapped once, leaving k = -1/3 and hue 1/3; blue is swapped twice, leaving k =
  // 2/3. The tiny addend avoids 0 / 0 when the channels are equal, so greys get hue 0.
  return std::abs(k + (gg - bb) / (6 * (rr - m) + 1e-20));
}

std::shared_ptr<const EffectDefinition> ColorSplashEffect::Definition() {
  // Built on the first call and shared by all later ones.
  static const auto definition = [] {
    auto d = std::make_shared<EffectDefinition>();
    d->id = Id;
    d->displayName = "ColorSplash";
    d->inputCount = 1;
    d->constantCount = 7;
    const char* names[] = {"min1", "min2", "min3", "max1", "max2", "max3", "mode"};
    for (std::uint32_t i = 0; i < 7; ++i) {
      // The index doubles as the constant's slot, so this order must match the Property enum. The
      // -1 ends keep the ranges off.
      d->properties.push_back({names[i], EffectPropertyType::Float, i, {i < 6 ? -1.0f : 0.0f, 0}, {}});
    }
    d->rowKernel = SplashRow;
    return d;
  }();
  return definition;
}

}  // namespace Platform::Graphics
