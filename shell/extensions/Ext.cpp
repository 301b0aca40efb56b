/*
 * Gathers small conversions used across the shell: colours, query strings, font names, time texts,
 * rectangles, points and random numbers. Most work on their arguments alone; the relative times
 * also read the current clock, and NextRandom uses a process-wide generator or the source
 * installed through Random. Malformed input usually ends in an exception, while HexToUInt logs and
 * gives zero and HexColorToBrush gives null for a missing code or a wrong length. Font names are
 * read through FontFile, which checks each offset before using it.
 */
#include "shell/extensions/Ext.h"

#include <cmath>
#include <fstream>
#include <mutex>
#include <random>

#include "foundation/QuillonAliases.h"
#include "platform/globalization/CultureInfo.h"
#include "platform/globalization/NumberText.h"
#include "platform/net/PercentEncoding.h"
#include "platform/runtime/GlobalSlot.h"
#include "platform/threading/Clock.h"
#include "shell/LogManager.h"
#include "strings/AppResources.h"

namespace Lumiva::Extensions {

using LocalizeRes::Resources::AppResources;
using Platform::Runtime::FormatException;
using namespace std::chrono_literals;

namespace {

Ext::Color HexDigits(std::string_view digits) {
  auto color = Ext::Color::FromHexDigits(digits);
  if (!color) throw FormatException("Could not find any recognizable digits.");
  return *color;
}

// Drops whatever precedes the colour, such as a hash sign or alpha digits: "#80FF8000" gives
// "FF8000". Whether the six are hexadecimal is left to HexDigits.
std::string_view LastSixDigits(std::string_view str) {
  if (str.size() < 6)
    throw FormatException("A colour needs six hexadecimal digits: '" + std::string(str) + "'.");
  return str.substr(str.size() - 6);
}

// The components of a span the way a time span reports them: truncated, keeping the sign.
struct SpanParts {
  // Each part is the remainder within the next larger unit. 26 hours give 1 day and 2 hours; minus
  // 90 minutes give hours -1 and minutes -30.
  explicit SpanParts(Ext::TimeSpan span)
      : days(std::chrono::duration_cast<std::chrono::days>(span).count()),
        hours(std::chrono::duration_cast<std::chrono::hours>(span).count() % 24),
        minutes(std::chrono::duration_cast<std::chrono::minutes>(span).count() % 60),
        seconds(std::chrono::duration_cast<std::chrono::seconds>(span).count() % 60) {}
  std::int64_t days;
  std::int64_t hours;
  std::int64_t minutes;
  std::int64_t seconds;
};

// Lets the unit be chosen by size alone, while the printed number keeps its sign.
Ext::TimeSpan Magnitude(Ext::TimeSpan span) { return span < Ext::TimeSpan::zero() ? -span : span; }

std::string Text(std::int64_t number, std::string_view unit) {
  return std::to_string(number) + std::string(unit);
}

// Only exactly 1 takes the singular unit; 0 and -1 take the other.
std::string_view HoursUnit(std::int64_t hours) {
  return hours == 1 ? AppResources::gen_hours_short() : AppResources::gen_hours_short2();
}

// One day is a complete phrase from the resources, so no number is put before it.
std::string DayText(std::int64_t days) {
  return days == 1 ? std::string(AppResources::gen_one_day_short())
                   : Text(days, AppResources::gen_days_short());
}

// Reads a font file at offsets it names itself, each range checked against the file's size.
class FontFile {
 public:
  explicit FontFile(const std::filesystem::path& path) : stream_(path, std::ios::binary) {
    std::error_code error;
    // The overload with an error code does not throw, so a missing file and an unreadable size end
    // in the same exception below.
    auto size = std::filesystem::file_size(path, error);
    if (!stream_ || error)
      throw Platform::Runtime::FileNotFoundException("Could not find file '" + path.string() + "'.",
                                                     path.string());
    size_ = size;
  }

  std::string Read(std::uint64_t offset, std::uint64_t count) {
    // The offset is tested first, so the subtraction cannot wrap; adding offset and count instead
    // could overflow and let a bad range through. The check also limits the buffer below to the
    // size of the file.
    if (offset > size_ || count > size_ - offset)
      throw FormatException("The font file is damaged: a table lies outside the file.");
    std::string bytes(static_cast<std::size_t>(count), '\0');
    stream_.seekg(static_cast<std::streamoff>(offset));
    if (!stream_.read(bytes.data(), static_cast<std::streamsize>(count)))
      throw FormatException("The font file could not be read.");
    return bytes;
  }

  // Reads a big-endian number of up to four bytes. The cast back to unsigned matters for offsets
  // with the top bit set, which ConvertTOASCII returns as negative.
  std::uint32_t Number(std::uint64_t offset, std::size_t byteCount) {
    return static_cast<std::uint32_t>(Ext::ConvertTOASCII(Read(offset, byteCount), byteCount));
  }

 private:
  std::ifstream stream_;
  std::uint64_t size_ = 0;
};

// One byte per character with the NULs of UTF-16 names dropped; other bytes as Latin-1.
std::string NameText(std::string_view bytes) {
  std::string text;
  for (unsigned char byte : bytes) {
    // Latin text in UTF-16 has a zero byte beside each letter, so 00 41 becomes "A".
    if (byte == 0) continue;
    if (byte < 0x80) {
      text += static_cast<char>(byte);
    } else {
      // Writes the byte as two bytes of UTF-8: E9 becomes C3 A9.
      text += static_cast<char>(0xC0 | (byte >> 6));
      text += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return text;
}

// What a test installs in place of the generator.
Platform::Runtime::GlobalSlot<Ext::RandomSource> g_randomSource;

// The generator changes with every draw, so the mutex must be held while it is used.
struct RandomState {
  std::mutex mutex;
  std::mt19937 generator{static_cast<std::mt19937::result_type>(
      std::chrono::system_clock::now().time_since_epoch().count())};
};

RandomState& Randomness() {
  // Made and seeded at the first draw; the language guarantees that concurrent first calls make
  // only one.
  static RandomState state;
  return state;
}

}  // namespace

Ext::Color Ext::ToColor(std::string_view str, std::uint8_t a) {
  Color color = HexDigits(LastSixDigits(str));
  // The given alpha replaces the one HexDigits set, so alpha digits in the text have no effect.
  color.A = a;
  return color;
}

Ext::Color Ext::ToColor(std::uint32_t hex, std::uint8_t a) {
  // The casts keep the low byte of each shift: 0xFF8000 gives red 255, green 128 and blue 0. The
  // top byte of hex is ignored in favour of a.
  return Color{a, static_cast<std::uint8_t>(hex >> 16), static_cast<std::uint8_t>(hex >> 8),
               static_cast<std::uint8_t>(hex)};
}

std::uint32_t Ext::HexToUInt(std::string_view str) {
  try {
    auto color = ToColor(str);
    // Packs red, green and blue without alpha, so "#FF8000" gives 0xFF8000.
    return (std::uint32_t{color.R} << 16) | (std::uint32_t{color.G} << 8) | color.B;
  } catch (...) {
    LumivaPro::Managers::LogManager::LogError(std::current_exception());
    // Black gives zero as well, so a caller cannot tell it from a failure except by the log.
    return 0;
  }
}

// Alpha goes into the lowest byte here, so the result does not fit the ToColor overload for
// numbers, which expects blue there.
std::uint32_t Ext::ToUInt(Color color) {
  return (std::uint32_t{color.R} << 24) | (std::uint32_t{color.G} << 16) |
         (std::uint32_t{color.B} << 8) | color.A;
}

std::shared_ptr<Platform::UI::SolidColorBrush> Ext::HexColorToBrush(
    const std::optional<std::string>& hexCode) {
  if (!hexCode) return nullptr;
  std::string digits;
  for (char c : *hexCode)
    if (c != '#') digits += c;
  // The length is counted without hash signs. A right length with wrong digits is not null but a
  // FormatException from HexDigits.
  if (digits.size() != 6 && digits.size() != 8) return nullptr;
  return std::make_shared<Platform::UI::SolidColorBrush>(HexDigits(digits));
}

std::string Ext::UrlEncode(std::string_view text) {
  return Platform::Net::PercentEncoding::Encode(text, "-_.!*()", Platform::Net::PercentEncoding::Space::Plus);
}

std::vector<std::pair<std::string, std::string>> Ext::GetComponents(std::string_view str) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    auto amp = str.find('&', start);
    // At the last part the length is npos, which substr takes as the rest of the text.
    parts.push_back(str.substr(start, amp == std::string_view::npos ? amp : amp - start));
    if (amp == std::string_view::npos) break;
    start = amp + 1;
  }
  std::vector<std::pair<std::string, std::string>> components;
  // A text without an ampersand gives an empty list, even when it is a single pair: "a=1" gives
  // nothing, "a=1&b=2" gives two pairs.
  if (parts.size() <= 1) return components;
  for (auto part : parts) {
    auto equals = part.find('=');
    if (equals == std::string_view::npos)
      throw FormatException("The parameter '" + std::string(part) + "' has no value.");
    std::string key(part.substr(0, equals));
    auto rest = part.substr(equals + 1);
    // The value ends at a second equals sign: "a=b=c" gives "b" for "a".
    std::string value(rest.substr(0, rest.find('=')));
    // Keys must be unique and are compared with letter case. The linear search keeps the pairs in
    // the order of the text.
    for (const auto& existing : components)
      if (existing.first == key)
        throw Platform::Runtime::ArgumentException(
            "An item with the same key has already been added. Key: " + key);
    components.emplace_back(std::move(key), std::move(value));
  }
  return components;
}

std::vector<std::pair<std::string, std::string>> Ext::GetComponents(const Platform::Net::Uri& uri) {
  std::string query = uri.Query();
  // Skips the leading question mark of the query; an empty query has none to skip.
  return GetComponents(std::string_view(query).substr(query.empty() ? 0 : 1));
}

std::string Ext::ResizeUrl(const std::string& uri, int ratio, const std::string& to, int quality) {
  return QuillonAliases::ResizeUrl(uri, ratio, to, quality);
}

Platform::Net::Uri Ext::ResizeUrl(const Platform::Net::Uri& uri, int ratio, const std::string& to,
                                  int quality) {
  return Platform::Net::Uri(ResizeUrl(uri.ToString(), ratio, to, quality));
}

// Trims only blanks and carriage returns, so tabs and line feeds at the ends stay.
void Ext::RemoveSpacesStartAndEnd(std::string& text) {
  auto trimmed = [](char c) { return c == ' ' || c == '\r'; };
  auto last = std::find_if_not(text.rbegin(), text.rend(), trimmed);
  // The base of the reverse iterator lies just past the last kept character. In a text of blanks
  // alone it is the beginning, so everything goes.
  text.erase(last.base(), text.end());
  text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), trimmed));
}

// A hashtag ends at fewer characters than a word: a full stop separates words but stays inside a
// hashtag.
bool Ext::IsCharSeparator(char charToCheck, bool isHashtag) {
  std::string_view separators = isHashtag ? std::string_view("#@ \n")
                                          : std::string_view(" .?!,:'/\\(){}[]<>+=$%^&*#@\n");
  return separators.find(charToCheck) != std::string_view::npos;
}

std::int32_t Ext::ConvertTOASCII(std::string_view bytesValue, std::size_t byteCount) {
  if (byteCount > bytesValue.size()) throw Platform::Runtime::ArgumentOutOfRangeException("byteCount");
  // Unsigned, so shifting into the top bit is well defined. The bytes 01 02 give 258; with more
  // than four bytes only the last four count.
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < byteCount; ++i)
    value = (value << 8) + static_cast<unsigned char>(bytesValue[i]);
  return static_cast<std::int32_t>(value);
}

// Walks the font's table directory to its "name" table and returns the first non-empty family
// name, the records with name ID 1. A font without that table or such a record gives an empty
// text; a range outside the file throws.
std::string Ext::ReadFontName(const std::filesystem::path& fontpath) {
  FontFile file(fontpath);
  std::uint32_t tableCount = file.Number(4, 2);
  for (std::uint32_t table = 0; table < tableCount; ++table) {
    // The directory follows a 12-byte header in records of 16 bytes, so table 2 starts at 44. The
    // offset of the table's data is at byte 8 of the record.
    std::uint64_t record = 12 + 16 * std::uint64_t{table};
    if (file.Read(record, 4) != "name") continue;
    std::uint64_t names = file.Number(record + 8, 4);
    std::uint32_t nameCount = file.Number(names + 2, 2);
    // Texts lie in a storage area whose offset counts from the start of the name table, not of the
    // file.
    std::uint64_t storage = names + file.Number(names + 4, 2);
    for (std::uint32_t name = 0; name < nameCount; ++name) {
      // Name records take 12 bytes each after a 6-byte header; the ID is at byte 6, the length at
      // 8 and the offset into storage at 10.
      std::uint64_t entry = names + 6 + 12 * std::uint64_t{name};
      if (file.Number(entry + 6, 2) != 1) continue;
      std::string text = NameText(file.Read(storage + file.Number(entry + 10, 2),
                                            file.Number(entry + 8, 2)));
      if (!text.empty()) return text;
    }
    return "";
  }
  return "";
}

std::string Ext::TimeAgo(TimePoint dt) {
  TimeSpan span = Platform::Threading::Clock::Current()->UtcNow() - dt;
  double s = std::chrono::duration<double>(span).count();
  SpanParts parts(span);
  // A time ahead of the clock, for instance from a device whose clock runs fast, reads as just
  // now. This must come first, as negative seconds would also pass the next test.
  if (s < 0) return std::string(AppResources::just_now());
  if (s < 60) return Text(parts.seconds, AppResources::gen_seconds_short());
  // The minutes are the remainder within the hour, and the hours below that within the day, so the
  // limits must not exceed one hour and one day for the numbers to be the whole elapsed time.
  if (s < MinutesAgoTime) return Text(parts.minutes, AppResources::gen_minutes_short());
  if (s < HoursAgoTime) return Text(parts.hours, HoursUnit(parts.hours));
  if (s < DaysAgoTime) return DayText(parts.days);
  auto invariant = Platform::Globalization::CultureInfo::InvariantCulture();
  // Older times show as a UTC date with culture-independent month names, and the year appears only
  // from MonthsAgoTime on.
  return invariant.FormatDateTime(dt, s < MonthsAgoTime ? "MMM d" : "y MMM d",
                                  Platform::Globalization::CultureInfo::Zone::Utc);
}

std::string Ext::ToReadableShortString(TimeSpan span) {
  SpanParts parts(span);
  if (Magnitude(span) >= 24h) return DayText(parts.days);
  if (Magnitude(span) >= 1h) return Text(parts.hours, HoursUnit(parts.hours));
  // A span under a minute reads as 0 minutes.
  return Text(parts.minutes, AppResources::gen_minutes_short());
}

std::string Ext::ToReadableString(TimeSpan span) {
  SpanParts parts(span);
  std::string text;
  if (Magnitude(span) >= 24h)
    text = Text(parts.days, " ") +
           std::string(parts.days == 1 ? AppResources::time_a_day() : AppResources::time_days());
  if (Magnitude(span) >= 1h) text += std::to_string(parts.hours);
  // A span shorter than an hour, either way, adds no part and reads "0".
  return text.empty() ? "0" : text;
}

std::string Ext::TimeLeft(TimePoint dt) {
  // The sign is dropped, so a time already past reads like one equally far ahead.
  double x = std::abs(
      std::chrono::duration<double>(dt - Platform::Threading::Clock::Current()->UtcNow()).count());
  double minutes = x / 60;
  double hours = minutes / 60;
  double days = hours / 24;
  auto whole = [](double value) { return std::to_string(static_cast<std::int64_t>(value)); };
  if (days >= 1)
    return days == 1 ? std::string(AppResources::time_a_day())
                     : whole(days) + " " + std::string(AppResources::time_days());
  if (hours >= 1) return hours == 1 ? " an hour " : whole(hours) + " hours";
  if (minutes >= 1) return minutes == 1 ? " a minute " : whole(minutes) + " minutes";
  if (x >= 1) return x == 1 ? " a second" : whole(x) + " seconds";
  return " no time";
}

bool Ext::IntersectsWith(const Rect& r1, const Rect& r2) {
  // Tests for a gap on any side; rectangles that merely share an edge count as intersecting.
  return !(r2.Y > r1.Y + r1.Height || r1.Y > r2.Y + r2.Height || r2.X > r1.X + r1.Width ||
           r1.X > r2.X + r2.Width);
}

bool Ext::IsRectEmpty(const Rect& rect) {
  // NaN and infinite extents count as empty. A negative extent does not.
  auto empty = [](double extent) { return extent == 0 || !std::isfinite(extent); };
  return empty(rect.Width) || empty(rect.Height);
}

bool Ext::Contains(const Rect& r1, const Rect& r2) {
  // Edges may coincide, so a rectangle contains itself.
  return r2.X >= r1.X && r2.Y >= r1.Y && r2.X + r2.Width <= r1.X + r1.Width &&
         r2.Y + r2.Height <= r1.Y + r1.Height;
}

Ext::Rect Ext::Scale(const Rect& r1, double s) {
  // Grows or shrinks around the centre: X 10 and Width 100 scaled by 2 give X -40 and Width 200,
  // with the centre still at 60.
  return Rect{r1.X - r1.Width * (s - 1) * 0.5, r1.Y - r1.Height * (s - 1) * 0.5, r1.Width * s,
              r1.Height * s};
}

std::vector<Ext::Point> Ext::ConvertPoints(std::string_view str) {
  std::vector<Point> points;
  for (std::size_t start = 0;;) {
    auto blank = str.find(' ', start);
    auto piece = str.substr(start, blank == std::string_view::npos ? blank : blank - start);
    auto comma = piece.find(',');
    // An empty piece has no comma, so an empty text, a doubled blank or a trailing blank throws.
    if (comma == std::string_view::npos)
      throw FormatException("The point '" + std::string(piece) + "' is not a pair x,y.");
    // Anything after a second comma is dropped: "1,2,3" gives the point 1,2.
    auto rest = piece.substr(comma + 1);
    points.push_back(Point{Platform::Globalization::ParseInvariantDouble(piece.substr(0, comma)),
                           Platform::Globalization::ParseInvariantDouble(rest.substr(0, rest.find(',')))});
    if (blank == std::string_view::npos) break;
    start = blank + 1;
  }
  return points;
}

// An empty source brings the built-in generator back, as NextRandom tests for it.
void Ext::Random(RandomSource source) { g_randomSource.Set(std::move(source)); }

std::vector<std::pair<std::size_t, std::size_t>> Ext::ChunkBounds(std::size_t count, int size) {
  if (size < 1) throw Platform::Runtime::ArgumentOutOfRangeException("size");
  std::vector<std::pair<std::size_t, std::size_t>> bounds;
  // Ends are exclusive and the last chunk may be short: 10 items by 4 give 0-4, 4-8 and 8-10. A
  // count of zero gives no chunks.
  for (std::size_t start = 0; start < count; start += static_cast<std::size_t>(size))
    bounds.emplace_back(start, std::min(count, start + static_cast<std::size_t>(size)));
  return bounds;
}

// maxExclusive must be at least 1, because the distribution needs an upper bound not below its
// lower one.
int Ext::NextRandom(int maxExclusive) {
  const RandomSource source = g_randomSource.Get();
  if (!source) {
    auto& state = Randomness();
    std::lock_guard lock(state.mutex);
    return std::uniform_int_distribution<int>(0, maxExclusive - 1)(state.generator);
  }
  int next = source(maxExclusive);
  // An installed source is held to the same range as the generator, so callers can use the result
  // as an index.
  if (next < 0 || next >= maxExclusive)
    throw Platform::Runtime::ArgumentOutOfRangeException("maxExclusive",
                                                         "The random source gave a number out of range.");
  return next;
}

}  // namespace Lumiva::Extensions
