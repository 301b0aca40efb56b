#pragma once

#include <cstdint>

#include "platform/ui/core/Color.h"

namespace Lumiva::ColorPicker {

// A colour as hue in degrees and saturation and lightness in percent, with the conversions the
// picker's hue strip uses.
class HSBColor {
 public:
  HSBColor(double H, double S, double B) : H(H), S(S), B(B) {}

  double H;
  double S;
  double B;

  // One channel of the pure hue `pos` sextants round the wheel: channel 1 is red, 3 green, 2 blue.
  static std::uint8_t GetColor(double pos, std::int32_t color);
  // `h` in degrees, `s` and `b` (the lightness) in percent; an `h` outside [0, 360) is black.
  static Platform::UI::Color HSBtoRGB(double h, double s, double b);
  // Channels 0 to 255; hue in degrees, saturation and lightness in whole percent, rounded up.
  static HSBColor RGBtoHSb(double r, double g, double b);
};

class RGBColor {
 public:
  RGBColor(double R, double G, double B) : R(R), G(G), B(B) {}

  double R;
  double G;
  double B;
};

// Hue, saturation and brightness, each on a 0 to 255 scale, with an alpha.
struct HSBColorStr {
  float h = 0;
  float s = 0;
  float b = 0;
  std::int32_t a = 0;

  HSBColorStr() = default;
  // Each component is clamped to [0, 255]; opaque.
  HSBColorStr(float h, float s, float b);
  HSBColorStr(std::int32_t a, float h, float s, float b);
  explicit HSBColorStr(Platform::UI::Color color);

  float H() const { return h; }
  float S() const { return s; }
  float B() const { return b; }
  std::int32_t A() const { return a; }
  Platform::UI::Color Color() const { return FromHSB(*this); }

  static HSBColorStr FromColor(Platform::UI::Color color);
  static Platform::UI::Color FromHSB(HSBColorStr hsb);
  static Platform::UI::Color ShiftHue(Platform::UI::Color c, float hueDelta);
  static Platform::UI::Color ShiftSaturation(Platform::UI::Color c, float saturationDelta);
  static Platform::UI::Color ShiftBrighness(Platform::UI::Color c, float brightnessDelta);
};

}  // namespace Lumiva::ColorPicker
