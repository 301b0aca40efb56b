/*
 * Checks the arithmetic of two colour models against tables of worked values. HSBColor takes a hue
 * as a position on a strip of six units or in degrees with percentages, while HSBColorStr keeps
 * hue, saturation and brightness on a scale up to 255. The expected numbers depend on truncation,
 * rounding and single precision, so a change of rounding shows up here.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "shell/controls/HSBColor.h"

namespace {

using Lumiva::ColorPicker::HSBColor;
using Lumiva::ColorPicker::HSBColorStr;
using Platform::UI::Color;

Color Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return Color::FromArgb(255, r, g, b); }

TEST(ColorModelsTest, GetColorGivesOneChannelOfThePureHue) {
  struct Case {
    double pos;
    int r, g, b;
  };
  const std::vector<Case> cases = {{0, 255, 0, 0}, {2, 0, 255, 0}, {4, 0, 0, 255}, {1, 255, 255, 0},
                                   {3, 0, 255, 255}, {5, 255, 0, 255}, {6, 255, 0, 0}};
  for (const auto& c : cases) {
    // The channel numbers are not in RGB order: 1 is red, 3 green and 2 blue.
    EXPECT_EQ(HSBColor::GetColor(c.pos, 1), c.r) << c.pos;
    EXPECT_EQ(HSBColor::GetColor(c.pos, 3), c.g) << c.pos;
    EXPECT_EQ(HSBColor::GetColor(c.pos, 2), c.b) << c.pos;
  }
  // Halfway from yellow at 1 to green at 2 red has fallen to 127.5, which is cut to 127.
  EXPECT_EQ(HSBColor::GetColor(1.5, 1), 127);
  // The remainder keeps the dividend's sign: left of the strip every channel is dark.
  EXPECT_EQ(HSBColor::GetColor(-4, 1), 0);
}

TEST(ColorModelsTest, HSBtoRGBReadsDegreesAndPercent) {
  struct Case {
    double h, s, b;
    Color expected;
  };
  // The third number acts as lightness: 50 gives the pure hue, 100 white. Channels are cut, so 50,
  // 50 gives 0.75 × 255 = 191.25 → 191 and 63.75 → 63. Hues 360 and -1 lie outside the range and
  // give black.
  const std::vector<Case> cases = {
      {0, 100, 50, Rgb(255, 0, 0)},     {60, 100, 50, Rgb(255, 255, 0)}, {120, 100, 50, Rgb(0, 255, 0)},
      {180, 100, 50, Rgb(0, 255, 255)}, {240, 100, 50, Rgb(0, 0, 255)},  {300, 100, 50, Rgb(255, 0, 255)},
      {30, 100, 50, Rgb(255, 127, 0)},  {0, 50, 50, Rgb(191, 63, 63)},   {0, 0, 100, Rgb(255, 255, 255)},
      {360, 100, 50, Rgb(0, 0, 0)},     {-1, 100, 50, Rgb(0, 0, 0)},
  };
  for (const auto& c : cases) EXPECT_EQ(HSBColor::HSBtoRGB(c.h, c.s, c.b), c.expected) << c.h << " " << c.s;
}

TEST(ColorModelsTest, RGBtoHSbGivesWholePercentRoundedUp) {
  struct Case {
    double r, g, b;
    double h, s, l;
  };
  // The grey shows the rounding: 128 / 255 is 50.2 percent and becomes 51.
  const std::vector<Case> cases = {
      {255, 0, 0, 0, 100, 50},   {0, 255, 0, 120, 100, 50},   {0, 0, 255, 240, 100, 50},
      {255, 255, 0, 60, 100, 50}, {255, 0, 255, 300, 100, 50}, {128, 128, 128, 0, 0, 51},
      {0, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    HSBColor hsb = HSBColor::RGBtoHSb(c.r, c.g, c.b);
    EXPECT_DOUBLE_EQ(hsb.H, c.h) << c.r << " " << c.g << " " << c.b;
    EXPECT_DOUBLE_EQ(hsb.S, c.s) << c.r << " " << c.g << " " << c.b;
    EXPECT_DOUBLE_EQ(hsb.B, c.l) << c.r << " " << c.g << " " << c.b;
  }
  // Red's negative sextant wraps into [0, 6).
  EXPECT_NEAR(HSBColor::RGBtoHSb(255, 0, 128).H, 360 - 60 * 128.0 / 255, 1e-9);
}

TEST(ColorModelsTest, FromColorScalesTheHueToAByteInSinglePrecision) {
  HSBColorStr red = HSBColorStr::FromColor(Rgb(255, 0, 0));
  EXPECT_EQ(red.H(), 0);
  EXPECT_EQ(red.S(), 255);
  EXPECT_EQ(red.B(), 255);
  EXPECT_EQ(red.A(), 255);
  // Green and blue tie; the green formula wins.
  HSBColorStr cyan = HSBColorStr::FromColor(Rgb(0, 255, 255));
  // 0.7083333 is 255 / 360, so this is about 127.5. The comparison is exact and needs the same
  // float product.
  EXPECT_EQ(cyan.H(), 180.0f * 0.7083333f);
  EXPECT_EQ(cyan.S(), 255);
  EXPECT_EQ(cyan.B(), 255);
  HSBColorStr black = HSBColorStr::FromColor(Color::FromArgb(7, 0, 0, 0));
  EXPECT_EQ(black.H(), 0);
  EXPECT_EQ(black.B(), 0);
  EXPECT_EQ(black.A(), 7);
}

TEST(ColorModelsTest, FromHSBRoundsHalfToEvenAndClamps) {
  struct Case {
    HSBColorStr hsb;
    Color expected;
  };
  // The fields are set directly, so a hue above 255 reaches FromHSB without passing through the
  // constructor.
  HSBColorStr beyond;
  beyond.h = 300;
  beyond.s = 255;
  beyond.b = 255;
  beyond.a = 255;
  // At half saturation brightness 1 leaves 0.5 → 0 and brightness 3 leaves 1.5 → 2. With four
  // numbers alpha comes first.
  const std::vector<Case> cases = {
      {HSBColorStr(0, 255, 255), Rgb(255, 0, 0)},
      {HSBColorStr(127.5f, 255, 255), Rgb(0, 255, 255)},
      {HSBColorStr(255, 255, 255), Rgb(255, 0, 0)},
      {HSBColorStr(0, 127.5f, 1), Rgb(1, 0, 0)},
      {HSBColorStr(0, 127.5f, 3), Rgb(3, 2, 2)},
      {HSBColorStr(300, -5, 10), Rgb(10, 10, 10)},
      {HSBColorStr(40, 0, 0, 0), Color::FromArgb(40, 0, 0, 0)},
      {beyond, Rgb(0, 0, 0)},
  };
  for (const auto& c : cases) EXPECT_EQ(HSBColorStr::FromHSB(c.hsb), c.expected) << c.hsb.h << " " << c.hsb.s;
  EXPECT_EQ(HSBColorStr(Rgb(0, 255, 255)).Color(), Rgb(0, 255, 255));
}

TEST(ColorModelsTest, ShiftsMoveOneComponentWithinItsRange) {
  const Color red = Rgb(255, 0, 0);
  // A third of 255 is 85, so red moves to green. Shifts past an end stop there instead of
  // wrapping.
  EXPECT_EQ(HSBColorStr::ShiftHue(red, 85), Rgb(0, 255, 0));
  EXPECT_EQ(HSBColorStr::ShiftHue(red, -10), red);
  EXPECT_EQ(HSBColorStr::ShiftSaturation(red, -255), Rgb(255, 255, 255));
  EXPECT_EQ(HSBColorStr::ShiftBrighness(red, -128), Rgb(127, 0, 0));
  EXPECT_EQ(HSBColorStr::ShiftBrighness(red, 100), red);
}

}  // namespace
