/*
 * Converts colours between RGB and two hue-based forms with different scales. HSBColor works in
 * degrees and percent and cuts channels down to whole bytes; HSBColorStr keeps every component on
 * 0 to 255 and rounds. The Shift functions convert with FromColor, change one component and return
 * through FromHSB, keeping the alpha.
 */
#include "shell/controls/HSBColor.h"

#include <algorithm>
#include <cmath>

namespace Lumiva::ColorPicker {



namespace {
// Drops the fraction, so 127.5 gives 127. Going through a 32-bit integer makes a value above 255
// wrap to its low byte.
std::uint8_t TruncatedByte(double value) { return static_cast<std::uint8_t>(static_cast<std::int32_t>(value)); }
float Clamp255(float value) { return std::clamp(value, 0.0f, 255.0f); }
}  // namespace

std::uint8_t HSBColor::GetColor(double pos, std::int32_t color) {
  // Each channel is full within one sextant of its peak and fades to zero over the next. At pos
  // 0.5, channel 1 has t = 0.5 and gives 255, channel 3 has t = 1.5 and gives 127, and channel 2
  // has t = 2.5 and gives 0.
  double t = std::fabs(std::fmod(pos + 2.0 * color, 6.0) - 2.0);
  double value = t <= 1 ? 1.0 : (t < 2 ? 2.0 - t : 0.0);
  return TruncatedByte(value * 255);
}

Platform::UI::Color HSBColor::HSBtoRGB(double h, double s, double b) {
  double L = b / 100;
  double C = (1 - std::fabs(2 * L - 1)) * s / 100;
  double X = C * (1 - std::fabs(std::fmod(h / 60, 2) - 1));
  // Added to every channel to reach the lightness. An h that matches no branch leaves just this
  // value in all three, which is black only when m is 0.
  double m = L - C / 2;
  double r = 0, g = 0, bl = 0;
  if (h >= 0 && h < 60) r = C, g = X;
  else if (h >= 60 && h < 120) r = X, g = C;
  else if (h >= 120 && h < 180) g = C, bl = X;
  else if (h >= 180 && h < 240) g = X, bl = C;
  else if (h >= 240 && h < 300) r = X, bl = C;
  else if (h >= 300 && h < 360) r = C, bl = X;
  return Platform::UI::Color::FromArgb(255, TruncatedByte((m + r) * 255), TruncatedByte((m + g) * 255), TruncatedByte((m + bl) * 255));
}

HSBColor HSBColor::RGBtoHSb(double r, double g, double b) {
  double max = std::max({r, g, b});
  double min = std::min({r, g, b});
  double delta = max - min;
  double L = (max + min) * 0.5;
  // Equal channels have no saturation; testing for them also avoids a zero divisor at black and
  // white.
  double S = delta == 0 ? 0 : delta / (1 - std::fabs(2 * L / 255 - 1));
  double H = 0;
  if (delta != 0) {
    if (max == r) {
      double sextant = (g - b) / delta;
      // Floor brings a negative sextant into 0 to 6: -1 becomes 5, hence 300 degrees.
      H = 60 * (sextant - 6 * std::floor(sextant / 6));
    }
    // On a tie the later branch overwrites with the same hue: (255, 255, 0) gives 60 both ways.
    if (max == g) H = 60 * ((b - r) / delta + 2);
    if (max == b) H = 60 * ((r - g) / delta + 4);
  }
  return HSBColor(H, std::ceil(std::fabs(S * 0.39215686)), std::ceil(L * 0.39215686));
}

HSBColorStr::HSBColorStr(float h, float s, float b) : HSBColorStr(255, h, s, b) {}

HSBColorStr::HSBColorStr(std::int32_t a, float h, float s, float b)
    : h(Clamp255(h)), s(Clamp255(s)), b(Clamp255(b)), a(a) {}

HSBColorStr::HSBColorStr(Platform::UI::Color color) : HSBColorStr(FromColor(color)) {}

HSBColorStr HSBColorStr::FromColor(Platform::UI::Color color) {
  float R = color.R, G = color.G, B = color.B;
  HSBColorStr result;
  result.a = color.A;
  float max = std::max({R, G, B});
  // Black keeps its alpha and zero components; going on would divide by max.
  if (max <= 0) return result;
  float min = std::min({R, G, B});
  float delta = max - min;
  float hue = 0;
  if (max > min) {
    if (G == max) {
      hue = (B - R) / delta * 60 + 120;
    } else if (B == max) {
      hue = (R - G) / delta * 60 + 240;
    } else {
      hue = (G - B) / delta * 60;
      if (B > G) hue += 360;
    }
    if (hue < 0) hue += 360;
  }
  // Scales degrees to 0 to 255, undone in FromHSB: blue at 240 becomes about 170.
  result.h = hue * 0.7083333f;
  result.s = delta / max * 255;
  result.b = max;
  return result;
}

Platform::UI::Color HSBColorStr::FromHSB(HSBColorStr hsb) {
  float v = hsb.b;
  float r = v, g = v, b = v;
  if (hsb.s != 0) {
    float hh = hsb.h * 360 / 255;
    float delta = v * hsb.s / 255;
    float lo = v - delta;
    if (hh < 60) r = v, g = lo + hh * delta / 60, b = lo;
    else if (hh < 120) r = lo + (120 - hh) * delta / 60, g = v, b = lo;
    else if (hh < 180) r = lo, g = v, b = lo + (hh - 120) * delta / 60;
    else if (hh < 240) r = lo, g = lo + (240 - hh) * delta / 60, b = v;
    else if (hh < 300) r = lo + (hh - 240) * delta / 60, g = lo, b = v;
    else if (hh <= 360) r = v, g = lo, b = lo + (360 - hh) * delta / 60;
    else r = g = b = 0;
  }
  // Round half to even, as the platform's rounding does.
  auto channel = [](float value) { return static_cast<std::uint8_t>(std::nearbyint(Clamp255(value))); };
  return Platform::UI::Color::FromArgb(static_cast<std::uint8_t>(hsb.a), channel(r), channel(g), channel(b));
}

Platform::UI::Color HSBColorStr::ShiftHue(Platform::UI::Color c, float hueDelta) {
  HSBColorStr hsb = FromColor(c);
  // Hue stops at the ends instead of wrapping: 250 plus 20 gives 255.
  hsb.h = Clamp255(hsb.h + hueDelta);
  return FromHSB(hsb);
}

Platform::UI::Color HSBColorStr::ShiftSaturation(Platform::UI::Color c, float saturationDelta) {
  HSBColorStr hsb = FromColor(c);
  // A grey has hue 0, so raising its saturation tints it red.
  hsb.s = Clamp255(hsb.s + saturationDelta);
  return FromHSB(hsb);
}

Platform::UI::Color HSBColorStr::ShiftBrighness(Platform::UI::Color c, float brightnessDelta) {
  HSBColorStr hsb = FromColor(c);
  hsb.b = Clamp255(hsb.b + brightnessDelta);
  return FromHSB(hsb);
}

}  // namespace Lumiva::ColorPicker
