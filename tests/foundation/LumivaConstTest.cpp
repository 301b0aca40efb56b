/*
 * Checks the application's constants and the calculations around them: image sizes within a pixel
 * budget, the choice of a blank canvas, the system info text, configured addresses and keys, and
 * shared brushes. Most tests are tables of inputs with exact expected values, chosen at a limit
 * and one step beyond it. Two kinds of state outlast a single call: TargetMaxSize, which a test
 * that changes it must put back, and the loaded configuration, which changes only take effect in
 * after a Reload.
 */
#include "foundation/LumivaConst.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <regex>
#include <sstream>

#include "foundation/io/VFile.h"
#include "platform/runtime/Exceptions.h"
#include "platform/storage/AppConfig.h"
#include "platform/ui/media/SolidColorBrush.h"
#include "tests/support/AppFolders.h"
#include "tests/support/DispatcherTest.h"
#include "tests/support/FileText.h"

using Lumiva::LumivaConst;
using Platform::Runtime::ArgumentOutOfRangeException;
using Platform::UI::Size;

namespace {

// A line break at the start gives an empty first line, while one at the very end adds no further
// line. The line counts in the system info test depend on this.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class LumivaConstTest : public Lumiva::Testing::DispatcherTest {
 protected:
  Lumiva::Testing::AppFolders folders;
};

}  // namespace

TEST(LumivaConstSizes, BudgetSizesKeepTheAspectRatioInWholePixels) {
  struct Case {
    const char* name;
    Size actual;
    Size expected;
  };
  // Only the ratio counts, and each side is rounded down by itself. For 4:3 and 1,048,576 pixels
  // the height is the root of 786,432, about 886.8, and the width about 1182.4, giving 1182 × 886.
  // A 40 × 30 source is therefore scaled up to the same size.
  const Case cases[] = {
      {"16:9 at the general budget", LumivaConst::ImageMaxSize(16.0 / 9.0, false), {2730, 1536}},
      {"4:3 at one megapixel", LumivaConst::ImageMaxSize(4.0 / 3.0, true), {1182, 886}},
      {"square at the general budget", LumivaConst::ImageMaxSize(1.0, false), {2048, 2048}},
      {"from a width and a height", LumivaConst::ImageMaxSize(4000, 3000, false), {2364, 1773}},
      {"from a size", LumivaConst::ImageMaxSize(Size{3000, 4000}, false), {1773, 2364}},
      {"a small source gets the same", LumivaConst::ImageMaxSize(40, 30, true), {1182, 886}},
      {"16:9 at 4K", LumivaConst::ImageMaxSize4k(16, 9), {3840, 2160}},
      {"one pixel more than 4K wide", LumivaConst::ImageMaxSize4k(3841, 2160), {3840, 2159}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;

  for (double ratio : {0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity()})
    EXPECT_THROW(LumivaConst::ImageMaxSize(ratio, false), ArgumentOutOfRangeException) << ratio;
  // A height of 0 gives no usable ratio and is refused like the ratios above.
  EXPECT_THROW(LumivaConst::ImageMaxSize4k(100, 0), ArgumentOutOfRangeException);
  // The ratio is finite here, but the height for it would be far below one pixel.
  EXPECT_THROW(LumivaConst::ImageMaxSize(1e30, 1, false), ArgumentOutOfRangeException);
}

TEST(LumivaConstSizes, TheBudgetComesFromTheMemoryTable) {
  EXPECT_EQ(LumivaConst::ImageMaxPixelCount(), 4'194'304u);
  struct Case {
    std::uint64_t memory;
    std::uint32_t pixels;
  };
  // A step applies from its exact byte count on: 241,172,479 still gives the lowest budget and one
  // byte more gives the next. Memory below the first step gets the lowest budget, and memory above
  // the last keeps the highest.
  for (const Case& c : {Case{0, 102'400}, Case{10'485'760, 102'400}, Case{241'172'479, 102'400},
                        Case{241'172'480, 1'048'576}, Case{471'859'200, 2'560'000}, Case{681'574'400, 4'194'304},
                        Case{2'147'483'647, 4'194'304}})
    EXPECT_EQ(LumivaConst::PixelBudgetFor(c.memory), c.pixels) << c.memory;
}

TEST(LumivaConstSizes, SizeChecksIncludeTheirLimits) {
  struct Case {
    const char* name;
    bool actual;
    bool expected;
  };
  // 8192 × 512 is exactly 4,194,304 pixels, so both the longest side and the budget are allowed
  // values. 2049 × 2048 has allowed sides but is 2,048 pixels over. The lower limit of 10 holds
  // for each side, so 9.5 fails.
  const Case cases[] = {
      {"8192 × 512 fills the budget", LumivaConst::IsSizeBoundingAppMinAndMaxSize(8192, 512), true},
      {"8193 wide", LumivaConst::IsSizeBoundingAppMinAndMaxSize(8193, 100), false},
      {"9 wide", LumivaConst::IsSizeBoundingAppMinAndMaxSize(9, 100), false},
      {"10 × 10", LumivaConst::IsSizeBoundingAppMinAndMaxSize(10, 10), true},
      {"10 × 9.5", LumivaConst::IsSizeBoundingAppMinAndMaxSize(10, 9.5), false},
      {"2049 × 2048 is over the budget", LumivaConst::IsSizeBoundingAppMinAndMaxSize(2049, 2048), false},
      {"2048 × 2048", LumivaConst::IsLowerOrEqualThenMaxSize(2048, 2048), true},
      {"2049 × 2048", LumivaConst::IsLowerOrEqualThenMaxSize(Size{2049, 2048}), false},
      {"1024 × 1024", LumivaConst::IsLowerOrEqualThen1024(1024, 1024), true},
      {"1025 × 1024", LumivaConst::IsLowerOrEqualThen1024(1025, 1024), false},
      {"3840 × 2160", LumivaConst::IsLowerOrEqualThen4K(3840, 2160), true},
      {"3841 × 2160", LumivaConst::IsLowerOrEqualThen4K(3841, 2160), false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;

  // This is shared by the whole process, so it is put back below for tests that run later. The
  // checks between are EXPECTs, which do not leave the test when they fail, so the reset is
  // reached.
  LumivaConst::TargetMaxSize = 100;
  EXPECT_FALSE(LumivaConst::IsSizeBoundingAppMinAndMaxSize(101, 50));
  EXPECT_TRUE(LumivaConst::IsSizeBoundingAppMinAndMaxSize(100, 50));
  LumivaConst::TargetMaxSize = 8192;
}

TEST(LumivaConstSizes, SizesFromOutsideAreBroughtWithinTheWorkingLimits) {
  struct Case {
    const char* name;
    double width, height;
    Size expected;
  };
  // A size within both limits comes back unrounded; others are scaled down in proportion. 8000 ×
  // 4000 has ratio 2, so the height is the root of 2,097,152, about 1448.2, and the result 2896 ×
  // 1448. 100000 × 10 is within the pixel budget but too long: scaled to 8192 its height would be
  // 0.8, and it is kept at 1.
  const Case cases[] = {
      {"within: as it is", 1200, 800, {1200, 800}},
      {"at the budget: as it is", 2048, 2048, {2048, 2048}},
      {"a sticker at ten times 1638", 16380, 16380, {2048, 2048}},
      {"wide, by pixels", 8000, 4000, {2896, 1448}},
      {"wider than the longest side", 100000, 10, {8192, 1}},
      {"what 32 bits would wrap", 65536, 65536, {2048, 2048}},
      {"a fraction within", 10.5, 20.25, {10.5, 20.25}},
  };
  for (const Case& c : cases) {
    const Size fitted = LumivaConst::FitWithinWorkingLimits(c.width, c.height);
    EXPECT_EQ(fitted, c.expected) << c.name;
    // Whatever the expected size says, the result must respect both limits, since rounding or the
    // minimum of one pixel could otherwise push it over.
    EXPECT_LE(fitted.Width * fitted.Height, LumivaConst::ImageMaxPixelCount()) << c.name;
    EXPECT_LE(std::max(fitted.Width, fitted.Height), LumivaConst::TargetMaxSize.load()) << c.name;
  }
  // Tries each bad value as width and as height, since one bad side is enough to refuse the size.
  for (double side : {0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
    EXPECT_THROW(LumivaConst::FitWithinWorkingLimits(side, 10), ArgumentOutOfRangeException) << side;
    EXPECT_THROW(LumivaConst::FitWithinWorkingLimits(10, side), ArgumentOutOfRangeException) << side;
  }
}

TEST_F(LumivaConstTest, EachCanvasSizeGetsItsPackagedBlankCanvas) {
  struct Case {
    std::uint32_t width, height;
    const char* uri;
    double side;
  };
  // The choice goes by pixel count, with limits that belong to the larger canvas. 511 × 512 is
  // 261,632, below 512 × 512, and gets the small canvas; 512 × 512 itself gets the 1024 one, and
  // 1024 × 1024 the largest, which also serves anything bigger.
  const Case cases[] = {
      {511, 512, LumivaConst::CanvasUrI_512, 512},     {1, 1, LumivaConst::CanvasUrI_512, 512},
      {512, 512, LumivaConst::CanvasUrI_1024, 1024},   {1023, 1024, LumivaConst::CanvasUrI_1024, 1024},
      {1024, 1024, LumivaConst::CanvasUrI_2018, 2048}, {8000, 6000, LumivaConst::CanvasUrI_2018, 2048},
      // Sizes a server's record may hold: in 32 bits these products wrap to 0 and to 131,070.
      {65536, 65536, LumivaConst::CanvasUrI_2018, 2048},
      {4294967295u, 2, LumivaConst::CanvasUrI_2018, 2048},
  };
  for (const Case& c : cases) {
    auto canvas = LumivaConst::GetCanvasFileUri(c.width, c.height);
    EXPECT_EQ(canvas->FilePath(), c.uri) << c.width << "×" << c.height;
    EXPECT_EQ(canvas->OriginSources(), "");
    // Reads the size from the packaged image, so a wrong or missing file fails here even if the
    // path is right.
    EXPECT_EQ(Await(canvas->GetSize()), (Size{c.side, c.side})) << c.uri;
  }
  // The constant has 2018 in its name, but the file is 2048 pixels square.
  EXPECT_EQ(std::string(LumivaConst::CanvasUrI_2018), "ms-appx:///Assets/resources/canvas/canvas_2048x2048.png");
}

TEST_F(LumivaConstTest, SystemInfoIsABlockOfLinesWithTheMessageOnlyWhenGiven) {
  auto lines = Lines(LumivaConst::LogSystemInfo("low memory"));
  // Stops here on a wrong count, because the checks below index into the lines.
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0], "");
  // The title is padded to 66 characters, 27 + 10 + 29, the width of the rulers.
  EXPECT_EQ(lines[1], std::string(27, ' ') + "SystemInfo" + std::string(29, ' '));
  EXPECT_EQ(lines[2], std::string(66, '/'));
  EXPECT_EQ(lines[3], "Message: low memory");
  // A 12-hour clock with milliseconds: the hour runs from 01 to 12, never 00. Time and memory use
  // differ from run to run, so these lines are matched by pattern.
  EXPECT_TRUE(std::regex_match(lines[4], std::regex("Time : (0[1-9]|1[0-2]):[0-5]\\d:[0-5]\\d\\.\\d{3}"))) << lines[4];
  EXPECT_TRUE(std::regex_match(lines[5], std::regex("AppMemoryUsageLevel: (Low|Medium|High|OverLimit)"))) << lines[5];
  EXPECT_TRUE(std::regex_match(lines[6], std::regex("AppMemoryUsage: \\d+ MB"))) << lines[6];
  EXPECT_EQ(lines[7], "AppMemoryUsageLimit: " + std::to_string(LumivaConst::MemoryLimitMB()) + " MB");
  EXPECT_EQ(lines[8], "MaxImageSize: 4 MP (2048,2048)");
  EXPECT_EQ(lines[9], std::string(66, '/'));

  auto withoutMessage = Lines(LumivaConst::LogSystemInfo(std::nullopt));
  // Without a message its line is left out, not left blank, so the time moves up from index 4 to
  // 3.
  ASSERT_EQ(withoutMessage.size(), 9u);
  EXPECT_EQ(withoutMessage[3].rfind("Time : ", 0), 0u);
}

TEST_F(LumivaConstTest, AddressesAndSecretsComeFromTheConfiguration) {
  // A function and not a list, so that the values are read again after each Reload.
  auto text = [] {
    return std::vector<std::string>{LumivaConst::ZendeskUrl(),         LumivaConst::SupportEmailUrl(),
                                    LumivaConst::FeedbackUrl(),        LumivaConst::AnaliticsUrl(),
                                    LumivaConst::CrashAnaliticsUrl(),  LumivaConst::GoogleAnaliticsTrackerId(),
                                    LumivaConst::GeneralToken(),       LumivaConst::MagicKey(),
                                    LumivaConst::MattingKey()};
  };
  Platform::Storage::AppConfig::Reload();
  // Addresses built from a setting stay empty too: the help path, "mailto:" and "/crash" are added
  // only where there is a value to add them to.
  EXPECT_EQ(text(), std::vector<std::string>(9, "")) << "a deployment that supplies nothing";

  Lumiva::Testing::WriteText(folders.Local() / "config.json", R"({
    "Site": {"HelpBaseUrl": "https://help.example/", "SupportEmail": "help@example.org",
             "FeedbackUrl": "https://example.org/feedback"},
    "Analytics": {"CollectorUrl": "https://collect.example", "TrackerId": "UA-1"},
    "AiService": {"GeneralToken": "tok3n", "MagicKey": "MAGIC", "MattingKey": "MATTE"}})");
  // Set before the Reload and named after section and key. It wins over the file, so the last
  // value is OTHER and not MATTE.
  folders.SetEnvironment("LUMIVA_CONFIG_AISERVICE_MATTINGKEY", "OTHER");
  Platform::Storage::AppConfig::Reload();
  EXPECT_EQ(text(), (std::vector<std::string>{"https://help.example/windows/help.html", "mailto:help@example.org",
                                              "https://example.org/feedback", "https://collect.example",
                                              "https://collect.example/crash", "UA-1", "tok3n", "MAGIC", "OTHER"}));
  // GeneralKey brings the word and the space before the token, so callers join the two without
  // adding anything.
  EXPECT_EQ(std::string(LumivaConst::GeneralKey) + LumivaConst::GeneralToken(), "Bearer tok3n");
}

TEST_F(LumivaConstTest, BrushesHaveTheirColoursAndAreMadeOnce) {
  using Platform::UI::Color;
  struct Case {
    const char* name;
    // Refers to the pointer that the function returns instead of copying it.
    const std::shared_ptr<Platform::UI::SolidColorBrush>& brush;
    Color color;
  };
  const Case cases[] = {
      {"NormalBtnUWPBrush", LumivaConst::NormalBtnUWPBrush(), Color::FromArgb(255, 241, 241, 241)},
      {"NormalDarkBtnUWPBrush", LumivaConst::NormalDarkBtnUWPBrush(), Color::FromArgb(25, 241, 241, 241)},
      {"LikedFillUWPBrush", LumivaConst::LikedFillUWPBrush(), Color::FromArgb(255, 247, 113, 113)},
      {"RepostFillUWPBrush", LumivaConst::RepostFillUWPBrush(), Color::FromArgb(255, 50, 183, 218)},
      {"MagentaBrush", LumivaConst::MagentaBrush(), Color::FromArgb(255, 255, 53, 145)},
      {"BlackBrush", LumivaConst::BlackBrush(), Color::FromArgb(255, 29, 29, 29)},
      {"PurleBrush", LumivaConst::PurleBrush(), Color::FromArgb(255, 120, 82, 162)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.brush->Color(), c.color) << c.name;
  // Each brush is made once and is its own object: a colour set through one never shows in another.
  for (const Case& c : cases) {
    for (const Case& other : cases) {
      if (&c != &other) {
        EXPECT_NE(c.brush, other.brush) << c.name << " and " << other.name;
      }
    }
  }
  // Compares the addresses of the returned pointers, so a second call must give the very same
  // object and not make a new brush.
  EXPECT_EQ(&LumivaConst::MagentaBrush(), &LumivaConst::MagentaBrush());
  EXPECT_EQ(LumivaConst::ShopItemPopupSize(), (Size{420, 670}));
  EXPECT_STREQ(LumivaConst::ChoosePicArrowBoundingKey, "ChoosePicToolTipKey");
}
