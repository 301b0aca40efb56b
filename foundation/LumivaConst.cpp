/*
 * Gathers the application's shared limits and resources: picture sizes derived from pixel budgets,
 * blank canvas files, a system report, configured addresses and keys, and common brushes. The
 * ImageMaxSize overloads reduce their input to an aspect ratio and end in SizeForPixelBudget,
 * which does the arithmetic and rejects bad ratios. Addresses and keys are read through Setting at
 * each call, while a brush is made once and then shared.
 */
#include "foundation/LumivaConst.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <sstream>
#include <utility>

#include "foundation/io/VFile.h"
#include "platform/globalization/CultureInfo.h"
#include "platform/imaging/MemoryManager.h"
#include "platform/runtime/Exceptions.h"
#include "platform/storage/AppConfig.h"
#include "platform/storage/ConfigKeys.h"
#include "platform/threading/Clock.h"
#include "platform/ui/media/SolidColorBrush.h"

namespace Lumiva {

using Platform::Storage::AppConfig;
namespace ConfigKeys = Platform::Storage::ConfigKeys;

namespace {

// Memory in bytes → pixels a working image may have.
constexpr std::array<std::pair<std::uint64_t, std::uint32_t>, 4> ImageSizeLimitPairs{{
    {10'485'760, 102'400},
    {241'172'480, 1'048'576},
    {471'859'200, 2'560'000},
    {681'574'400, 4'194'304},
}};

// Whole pixels, towards zero; a figure no int can hold is the caller's mistake, not a size.
double TruncateToInt32(double value) {
  // The limits apply before truncation, so 2147483647.9 still passes and becomes 2147483647. NaN
  // and the infinities are refused first.
  if (!std::isfinite(value) || value >= 2147483648.0 || value <= -2147483649.0)
    throw Platform::Runtime::ArgumentOutOfRangeException("aspectRatio",
                                                          "The aspect ratio gives a size no image can have.");
  return std::trunc(value);
}

// Nothing is cached here: each call asks the current configuration again.
std::string Setting(std::string_view key) { return AppConfig::Current()->GetString(key); }

std::shared_ptr<Platform::UI::SolidColorBrush> Brush(std::uint8_t a, std::uint8_t r, std::uint8_t g,
                                                     std::uint8_t b) {
  return std::make_shared<Platform::UI::SolidColorBrush>(Platform::UI::Color::FromArgb(a, r, g, b));
}

}  // namespace

// ---- pixel budgets ----

std::uint64_t LumivaConst::MemoryLimitMB() { return Platform::Imaging::MemoryManager::AppMemoryUsageLimit() >> 20; }

// The table must stay sorted by memory, because the last entry that fits wins. 314,572,800 bytes
// (300 MB) passes the first two keys and gives 1,048,576 pixels. Less memory than the first key
// still gets the first budget.
std::uint32_t LumivaConst::PixelBudgetFor(std::uint64_t memory) {
  std::uint32_t budget = ImageSizeLimitPairs.front().second;
  for (const auto& [key, pixels] : ImageSizeLimitPairs)
    if (key <= memory) budget = pixels;
  return budget;
}

LumivaConst::Size LumivaConst::SizeForPixelBudget(double aspectRatio, double budget) {
  // Written as a negated comparison so that NaN is refused along with zero and negative ratios.
  if (!(aspectRatio > 0) || !std::isfinite(aspectRatio))
    throw Platform::Runtime::ArgumentOutOfRangeException("aspectRatio",
                                                          "The aspect ratio must be a positive number.");
  // With width × height = budget and width / height = ratio, the width is the root of budget ×
  // ratio. A budget of 1,048,576 and a ratio of 4 give 2048 × 512. Both sides are then cut to
  // whole pixels.
  const double side = std::sqrt(budget * aspectRatio);
  return {TruncateToInt32(side), TruncateToInt32(budget / side)};
}

// With Is1024 the fixed budget replaces the general limit, whatever that limit currently is.
LumivaConst::Size LumivaConst::ImageMaxSize(double aspectRatio, bool Is1024) {
  return SizeForPixelBudget(aspectRatio, Is1024 ? PixelCount1024 : ImageMaxPixelCount());
}

// A height of 0 makes the ratio infinite or NaN, which SizeForPixelBudget answers with an
// exception.
LumivaConst::Size LumivaConst::ImageMaxSize(double width, double height, bool Is1024) {
  return ImageMaxSize(width / height, Is1024);
}

LumivaConst::Size LumivaConst::ImageMaxSize(Size size, bool Is1024) {
  return ImageMaxSize(size.Width / size.Height, Is1024);
}

LumivaConst::Size LumivaConst::ImageMaxSize4k(double width, double height) {
  return SizeForPixelBudget(width / height, PixelCount4k);
}

// The product is formed in double, so large sides cannot overflow an integer. A picture exactly at
// the limit is accepted.
bool LumivaConst::IsLowerOrEqualThenMaxSize(double width, double height) {
  return width * height <= ImageMaxPixelCount();
}

bool LumivaConst::IsLowerOrEqualThen1024(double width, double height) { return width * height <= PixelCount1024; }

bool LumivaConst::IsLowerOrEqualThen4K(double width, double height) { return width * height <= PixelCount4k; }

// Checks the area and each side separately: a long thin picture can meet the pixel budget and
// still fail on a side. The maximum is loaded once, so both sides are measured against the same
// value.
bool LumivaConst::IsSizeBoundingAppMinAndMaxSize(double width, double height) {
  const Size minimum = ImageMinSize();
  const double maximum = TargetMaxSize.load();
  return width * height <= ImageMaxPixelCount() && width >= minimum.Width && height >= minimum.Height &&
         width <= maximum && height <= maximum;
}

// Shrinks a picture to meet both the pixel budget and the side limit, keeping its proportions up
// to rounding, and never enlarges it. With a budget of 1,000,000 and a side limit of 4000, 4000 ×
// 1000 gets the scale min(1, 0.5, 1, 4) = 0.5 and becomes 2000 × 500.
LumivaConst::Size LumivaConst::FitWithinWorkingLimits(double width, double height) {
  if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height))
    throw Platform::Runtime::ArgumentOutOfRangeException("width", "A picture's sides must be finite numbers above 0.");
  const double pixels = ImageMaxPixelCount();
  const double side = TargetMaxSize.load();
  // Area grows with the square of the scale, hence the root. Dividing by one side after the other
  // avoids a product that could overflow for huge sides.
  const double scale = std::min({1.0, std::sqrt(pixels / width / height), side / width, side / height});
  // A picture that already fits keeps its exact sides, fractions included.
  if (scale == 1.0) return {width, height};
  // The lower bound of 1 keeps a thin picture from vanishing: a height of 2 at scale 0.1 would
  // otherwise truncate to 0.
  Size fitted{std::max(1.0, std::trunc(width * scale)), std::max(1.0, std::trunc(height * scale))};
  // The scale reaches the budget only up to rounding: a product just above it loses a line of pixels.
  if (fitted.Width * fitted.Height > pixels) (fitted.Width > fitted.Height ? fitted.Width : fitted.Height) -= 1;
  return fitted;
}

// ---- blank canvases ----

std::shared_ptr<IO::VFile> LumivaConst::GetCanvasFileUri(std::uint32_t width, std::uint32_t height) {
  // Widened before multiplying, since 100,000 × 100,000 does not fit in 32 bits.
  const std::uint64_t area = std::uint64_t{width} * height;
  // Only the area counts, not the shape. 1024 × 1024 already takes the largest canvas, 512 × 512
  // the middle one, and 511 × 512 = 261,632 the smallest.
  const char* uri = area >= 1'048'576 ? CanvasUrI_2018 : area < 262'144 ? CanvasUrI_512 : CanvasUrI_1024;
  return std::make_shared<IO::VFile>(uri, "");
}

// Without a message its line is left out; an empty message still prints the label.
std::string LumivaConst::LogSystemInfo(const std::optional<std::string>& msg) {
  using Platform::Imaging::MemoryManager;
  const std::string rule(66, '/');
  // A ratio of 1 asks for the largest square, so the report shows one size that stands for the
  // current budget.
  const Size maxSize = ImageMaxSize(1.0, false);
  // UTC and the invariant culture keep the time independent of the user's time zone and regional
  // format.
  const std::string time = Platform::Globalization::CultureInfo::InvariantCulture().FormatDateTime(
      Platform::Threading::Clock::Current()->UtcNow(), "hh:mm:ss.SSS");

  std::ostringstream text;
  text << '\n' << std::string(27, ' ') << "SystemInfo" << std::string(29, ' ') << '\n' << rule << '\n';
  if (msg) text << "Message: " << *msg << '\n';
  text << "Time : " << time << '\n'
       << "AppMemoryUsageLevel: " << ToString(MemoryManager::AppMemoryUsageLevel()) << '\n'
       << "AppMemoryUsage: " << (MemoryManager::AppMemoryUsage() >> 20) << " MB\n"
       << "AppMemoryUsageLimit: " << MemoryLimitMB() << " MB\n"
       << "MaxImageSize: " << ImageMaxPixelCount() / 1'000'000 << " MP ("
       << static_cast<std::int64_t>(maxSize.Width) << ',' << static_cast<std::int64_t>(maxSize.Height) << ")\n"
       << rule << '\n';
  return text.str();
}

// ---- addresses and secrets ----

std::string LumivaConst::ZendeskUrl() {
  // The empty check must precede back(), which is undefined on an empty string, and it keeps a
  // missing setting from yielding a bare path. One trailing slash is dropped, so a base with or
  // without it gives the same address.
  std::string host = Setting(ConfigKeys::SiteHelpBaseUrl);
  if (host.empty()) return {};
  if (host.back() == '/') host.pop_back();
  return host + "/windows/help.html";
}

std::string LumivaConst::SupportEmailUrl() {
  // An unset mailbox gives an empty string, so callers can tell it from a usable mailto address.
  std::string mailbox = Setting(ConfigKeys::SiteSupportEmail);
  return mailbox.empty() ? std::string() : "mailto:" + mailbox;
}

std::string LumivaConst::FeedbackUrl() { return Setting(ConfigKeys::SiteFeedbackUrl); }

std::string LumivaConst::AnaliticsUrl() { return Setting(ConfigKeys::AnalyticsCollectorUrl); }

std::string LumivaConst::CrashAnaliticsUrl() {
  // Derived from the collector's address, so changing that setting moves crash reports too, and
  // leaving it empty empties both.
  std::string base = AnaliticsUrl();
  return base.empty() ? std::string() : base + "/crash";
}

std::string LumivaConst::GoogleAnaliticsTrackerId() { return Setting(ConfigKeys::AnalyticsTrackerId); }

std::string LumivaConst::GeneralToken() { return Setting(ConfigKeys::AiServiceGeneralToken); }

std::string LumivaConst::MagicKey() { return Setting(ConfigKeys::AiServiceMagicKey); }

std::string LumivaConst::MattingKey() { return Setting(ConfigKeys::AiServiceMattingKey); }

// ---- shared look ----

const std::shared_ptr<Platform::UI::SolidColorBrush>& LumivaConst::NormalBtnUWPBrush() {
  // Created at the first call, with initialisation that C++ makes thread-safe, and kept until the
  // program ends. All callers share this one brush, so a change made through the pointer shows
  // everywhere it is used. The getters below work the same way.
  static const auto brush = Brush(255, 241, 241, 241);
  return brush;
}

const std::shared_ptr<Platform::UI::SolidColorBrush>& LumivaConst::NormalDarkBtnUWPBrush() {
  // The same grey as the normal button brush, with alpha 25 of 255, about 10% opaque.
  static const auto brush = Brush(25, 241, 241, 241);
  return brush;
}

const std::shared_ptr<Platform::UI::SolidColorBrush>& LumivaConst::LikedFillUWPBrush() {
  static const auto brush = Brush(255, 247, 113, 113);
  return brush;
}

const std::shared_ptr<Platform::UI::SolidColorBrush>& LumivaConst::RepostFillUWPBrush() {
  static const auto brush = Brush(255, 50, 183, 218);
  return brush;
}

const std::shared_ptr<Platform::UI::SolidColorBrush>& LumivaConst::MagentaBrush() {
  static const auto brush = Brush(255, 255, 53, 145);
  return brush;
}

const std::shared_ptr<Platform::UI::SolidColorBrush>& LumivaConst::BlackBrush() {
  // A dark grey of 29 in each channel, not pure black, so it does not match a colour of 0, 0, 0.
  static const auto brush = Brush(255, 29, 29, 29);
  return brush;
}

const std::shared_ptr<Platform::UI::SolidColorBrush>& LumivaConst::PurleBrush() {
  static const auto brush = Brush(255, 120, 82, 162);
  return brush;
}

}  // namespace Lumiva
