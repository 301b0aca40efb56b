/*
 * Checks how colours and grid lengths are read from text, and how a brush reports a change of
 * colour. The parsing tests run tables in which an empty optional marks text that must be refused,
 * and each row is traced by its text so that a failure names it. The colour and length tests need
 * no set-up; the brush test runs on the dispatcher fixture.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/runtime/Ascii.h"
#include "platform/runtime/Exceptions.h"
#include "platform/ui/core/Color.h"
#include "platform/ui/core/Colors.h"
#include "platform/ui/layout/GridLength.h"
#include "platform/ui/media/SolidColorBrush.h"
#include "tests/support/DispatcherTest.h"

using namespace Platform::UI;

namespace {

TEST(ColorTest, ParsesHexFormsAndNames) {
  struct Case {
    const char* text;
    std::optional<Color> expected;
  };
  // Eight digits are alpha, red, green and blue, and six leave alpha at FF. With three or four,
  // each digit is doubled: #8F80 gives 88, FF, 88, 00. Other counts such as five, seven or nine, a
  // blank after the sign and a missing sign are refused.
  const Case cases[] = {
      {"#FF102030", Color::FromArgb(0xFF, 0x10, 0x20, 0x30)},
      {"#80102030", Color::FromArgb(0x80, 0x10, 0x20, 0x30)},
      {"#102030", Color::FromArgb(0xFF, 0x10, 0x20, 0x30)},
      {"#abcdef", Color::FromArgb(0xFF, 0xAB, 0xCD, 0xEF)},
      {"#8F80", Color::FromArgb(0x88, 0xFF, 0x88, 0x00)},
      {"#F80", Color::FromArgb(0xFF, 0xFF, 0x88, 0x00)},
      {"Red", Color::FromArgb(0xFF, 0xFF, 0x00, 0x00)},
      {"cornflowerblue", Color::FromArgb(0xFF, 0x64, 0x95, 0xED)},
      {"Transparent", Color::FromArgb(0x00, 0xFF, 0xFF, 0xFF)},
      {"", std::nullopt},
      {"#", std::nullopt},
      {"#12345", std::nullopt},
      {"#1234567", std::nullopt},
      {"#123456789", std::nullopt},
      {"#GG0000", std::nullopt},
      {"# 102030", std::nullopt},
      {"FF102030", std::nullopt},
      {"Reddish", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Color::TryParse(c.text), c.expected);
    // Parse must agree with TryParse on the same text, throwing where that returns nothing.
    if (c.expected) EXPECT_EQ(Color::Parse(c.text), *c.expected);
    else EXPECT_THROW(Color::Parse(c.text), Platform::Runtime::FormatException);
  }
}

TEST(ColorTest, NamedColoursAndTextRoundTrip) {
  EXPECT_EQ(Colors::Red(), Color::FromArgb(255, 255, 0, 0));
  EXPECT_EQ(Colors::Green(), Color::FromArgb(255, 0, 128, 0));
  EXPECT_EQ(Colors::White(), Color::FromArgb(255, 255, 255, 255));
  EXPECT_EQ(Colors::Black(), Color::FromArgb(255, 0, 0, 0));
  EXPECT_EQ(Colors::FromName("YELLOWGREEN"), Colors::YellowGreen());
  EXPECT_EQ(Colors::FromName("NotAColour"), std::nullopt);
  // Channels below 0x10 show that the text keeps its leading zeros, so eight digits come back.
  Color color = Color::FromArgb(0x0A, 0xB0, 0x0C, 0xFF);
  EXPECT_EQ(color.ToString(), "#0AB00CFF");
  EXPECT_EQ(Color::Parse(color.ToString()), color);
}

TEST(ColorTest, EveryNamedColourIsFoundInAnyCase) {
  struct Named {
    std::string name;
    Color color;
  };
  // The macro turns each entry of the list into its name and the matching Colors function, so a
  // colour added there is tested without a change here.
  const Named named[] = {
#define PLATFORM_GRAPHICS_NAMED_COLOR(name, argb) {#name, Colors::name()},
#include "platform/graphics/NamedColors.def"
#undef PLATFORM_GRAPHICS_NAMED_COLOR
  };
  for (const auto& [name, color] : named) {
    EXPECT_EQ(Colors::FromName(name), color) << name;
    EXPECT_EQ(Colors::FromName(Platform::Runtime::Ascii::ToLower(name)), color) << name;
    EXPECT_EQ(Colors::FromName(Platform::Runtime::Ascii::ToUpper(name)), color) << name;
    // One letter more must fail, so a lookup by prefix would not pass.
    EXPECT_EQ(Colors::FromName(name + "x"), std::nullopt) << name;
  }
}

TEST(GridLengthTest, ParsesAutoPixelsAndStars) {
  struct Case {
    const char* text;
    std::optional<GridLength> expected;
  };
  // The number comes before the star. Minus signs, units, blanks, infinities and NaN are refused,
  // while zero pixels is a valid length.
  const Case cases[] = {
      {"Auto", GridLength::Auto()},  {"auto", GridLength::Auto()},        {"*", GridLength::Star()},
      {"2.5*", GridLength::Star(2.5)}, {"120", GridLength::Pixels(120)}, {"0", GridLength::Pixels(0)},
      {"", std::nullopt},           {"-1", std::nullopt},                {"-2*", std::nullopt},
      {"*2", std::nullopt},         {"12px", std::nullopt},              {"inf", std::nullopt},
      {"nan*", std::nullopt},       {" 12", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    if (c.expected) EXPECT_EQ(GridLength::Parse(c.text), *c.expected);
    else EXPECT_THROW(GridLength::Parse(c.text), Platform::Runtime::FormatException);
  }
}

class SolidColorBrushTest : public Lumiva::Testing::DispatcherTest {};

TEST_F(SolidColorBrushTest, ColourChangesNotifyListeners) {
  auto brush = std::make_shared<SolidColorBrush>(Colors::Red());
  std::vector<Color> seen;
  brush->RegisterPropertyChangedCallback(SolidColorBrush::ColorProperty(),
                                         [&](DependencyObject& sender, const DependencyProperty&) {
                                           seen.push_back(static_cast<SolidColorBrush&>(sender).Color());
                                         });
  brush->Color(Colors::Blue());
  // The second write is equal and the opacity is another property, so the callback must have run
  // just once.
  brush->Color(Colors::Blue());
  brush->Opacity(0.5);
  EXPECT_EQ(seen, std::vector<Color>{Colors::Blue()});
  EXPECT_EQ(brush->Opacity(), 0.5);
}

}  // namespace
