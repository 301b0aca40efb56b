#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/json/Json.h"
#include "platform/net/Uri.h"
#include "platform/ui/core/Color.h"
#include "platform/runtime/Exceptions.h"
#include "platform/ui/core/Rect.h"
#include "platform/ui/media/SolidColorBrush.h"
#include "platform/ui/core/Visibility.h"
#include "platform/runtime/ObservableCollection.h"

namespace Lumiva::Extensions {

// General helpers: colours, request parameters, strings, relative-time texts, rectangles, list
// shuffling and chunking, point lists and deep copies.
//
// Values for SQL have no helper here on purpose: they go to SQLite as bound parameters only.
class Ext final {
 public:
  using Color = Platform::UI::Color;
  using Point = Platform::UI::Point;
  using Rect = Platform::UI::Rect;
  using TimePoint = std::chrono::system_clock::time_point;
  using TimeSpan = std::chrono::system_clock::duration;
  // A number in [0, maxExclusive).
  using RandomSource = std::function<int(int maxExclusive)>;
  template <class T>
  using Observable = Platform::Runtime::ObservableCollection<T>;

  // Upper bounds, in seconds, of the ranges of TimeAgo.
  static constexpr int MinutesAgoTime = 3600;
  static constexpr int HoursAgoTime = 86400;
  static constexpr int DaysAgoTime = 2592000;
  static constexpr int MonthsAgoTime = 31104000;

  // Red, green and blue from the last six characters ("#RRGGBB", "RRGGBB", "#AARRGGBB": an alpha
  // in the text is ignored), with alpha `a`. A shorter text or one with other characters there
  // fails with a format error.
  static Color ToColor(std::string_view str, std::uint8_t a = 255);
  // Red from bits 16-23, green 8-15, blue 0-7; alpha `a`.
  static Color ToColor(std::uint32_t hex, std::uint8_t a = 255);
  // The last six characters as a hexadecimal number; 0, and the error logged, when they are not.
  static std::uint32_t HexToUInt(std::string_view str);
  // Red, green, blue, alpha from the most significant byte down.
  static std::uint32_t ToUInt(Color color);
  // With every "#" removed, six hexadecimal digits give RRGGBB, opaque, and eight AARRGGBB. Null,
  // empty or any other length gives null; six or eight characters that are not all hexadecimal
  // fail with a format error.
  static std::shared_ptr<Platform::UI::SolidColorBrush> HexColorToBrush(
      const std::optional<std::string>& hexCode);

  // "key=value&key=value" in the dictionary's order, each part form-URL-encoded (see UrlEncode);
  // a null value (std::optional) is written empty.
  template <class Dictionary>
  static std::string EncodeAsString(const Dictionary& dic) {
    std::string encoded;
    for (const auto& [key, value] : dic) {
      if (!encoded.empty()) encoded += '&';
      encoded += UrlEncode(key);
      encoded += '=';
      encoded += UrlEncode(TextOf(value));
    }
    return encoded;
  }
  // A blank becomes "+"; letters, digits and - _ . ! * ( ) stay; every other byte of the UTF-8
  // text becomes "%" and two upper-case hexadecimal digits.
  static std::string UrlEncode(std::string_view text);

  // The "key=value" parts of a text joined by "&", not decoded; a text of one part gives none. A
  // part without "=" fails with a format error, a repeated key with an argument error.
  static std::vector<std::pair<std::string, std::string>> GetComponents(std::string_view str);
  static std::vector<std::pair<std::string, std::string>> GetComponents(
      const Platform::Net::Uri& uri);

  // The address of the image-resize service for an image address.
  static std::string ResizeUrl(const std::string& uri, int ratio = 400, const std::string& to = "max",
                               int quality = 80);
  static Platform::Net::Uri ResizeUrl(const Platform::Net::Uri& uri, int ratio = 400,
                                      const std::string& to = "max", int quality = 80);

  static std::string AddAt(std::string_view str) { return "@" + std::string(str); }
  // Removes blanks and carriage returns from both ends; line feeds and tabs stay.
  static void RemoveSpacesStartAndEnd(std::string& text);
  static bool IsHashtagOrUserTag(char charToCheck) { return charToCheck == '#' || charToCheck == '@'; }
  static bool IsCharSeparator(char charToCheck, bool isHashtag);
  // Collapsed for a null or empty text.
  static Platform::UI::Visibility StringVisibility(const std::optional<std::string>& str) {
    return str && !str->empty() ? Platform::UI::Visibility::Visible : Platform::UI::Visibility::Collapsed;
  }

  // The first `byteCount` bytes of `bytesValue` as a big-endian number, in 32-bit arithmetic.
  static std::int32_t ConvertTOASCII(std::string_view bytesValue, std::size_t byteCount);
  // The family name (name 1) of a TrueType or OpenType font file; "" when it has none. A file
  // whose tables point outside it fails with a format error, a missing one with file-not-found.
  static std::string ReadFontName(const std::filesystem::path& fontpath);

  // How long ago `dt` was, shortly ("5m", "2hrs", "Mar 5"), by the process clock.
  static std::string TimeAgo(TimePoint dt);
  // "1d", "3d", "2h" or "2hrs", "45m"; negative spans keep their sign.
  static std::string ToReadableShortString(TimeSpan span);
  // Days ("2 days") followed by the hours component; "0" for less than an hour.
  static std::string ToReadableString(TimeSpan span);
  // How far `dt` is from now, either way: "A day", "3 days", " an hour ", "5 hours", ...
  static std::string TimeLeft(TimePoint dt);

  // Touching edges intersect.
  static bool IntersectsWith(const Rect& r1, const Rect& r2);
  // Width or height zero, infinite or not a number.
  static bool IsRectEmpty(const Rect& rect);
  // `r2` inside `r1`, edges included.
  static bool Contains(const Rect& r1, const Rect& r2);
  // Scaled by `s` about its centre.
  static Rect Scale(const Rect& r1, double s);

  // "x,y x,y ..." with invariant numbers. An empty piece (doubled, leading or trailing blank) or
  // a piece without "," fails with a format error.
  static std::vector<Point> ConvertPoints(std::string_view str);

  // The source the shuffles draw from; an empty one restores the default, seeded by the time.
  static void Random(RandomSource source);

  // Fisher-Yates, in place.
  template <class T>
  static void Shuffle(std::vector<T>& list) {
    for (std::size_t n = list.size(); n > 1; --n) {
      auto k = static_cast<std::size_t>(NextRandom(static_cast<int>(n)));
      std::swap(list[k], list[n - 1]);
    }
  }
  template <class T>
  static void Shuffle(Platform::Runtime::ObservableCollection<T>& list) {
    for (std::size_t n = list.Count(); n > 1; --n) {
      auto k = static_cast<std::size_t>(NextRandom(static_cast<int>(n)));
      if (k == n - 1) continue;
      T picked = list[k];
      list.SetAt(k, list[n - 1]);
      list.SetAt(n - 1, std::move(picked));
    }
  }

  // Shuffles each group in place, then gives all items, group after group.
  template <class T>
  static std::vector<T> ShuffleAndMerge(std::vector<std::vector<T>>& groupedList) {
    std::vector<T> merged;
    for (auto& group : groupedList) {
      Shuffle(group);
      merged.insert(merged.end(), group.begin(), group.end());
    }
    return merged;
  }

  template <class T>
  static std::shared_ptr<Observable<T>> ShuffleAndMerge(
      Observable<std::shared_ptr<Observable<T>>>& groupedList) {
    auto merged = std::make_shared<Observable<T>>();
    for (const auto& group : groupedList) {
      if (!group) throw Platform::Runtime::ArgumentNullException("groupedList");
      Shuffle(*group);
      for (const T& item : *group) merged->Add(item);
    }
    return merged;
  }

  // Consecutive chunks of `size` items, the last one holding the rest; none for an empty list.
  template <class T>
  static std::vector<std::vector<T>> DevideBySize(const std::vector<T>& list, int size) {
    std::vector<std::vector<T>> chunks;
    for (auto [start, end] : ChunkBounds(list.size(), size))
      chunks.emplace_back(list.begin() + static_cast<std::ptrdiff_t>(start),
                          list.begin() + static_cast<std::ptrdiff_t>(end));
    return chunks;
  }
  template <class T>
  static std::shared_ptr<Observable<std::shared_ptr<Observable<T>>>> DevideBySize(
      const Observable<T>& list, int size) {
    auto chunks = std::make_shared<Observable<std::shared_ptr<Observable<T>>>>();
    for (auto [start, end] : ChunkBounds(list.Count(), size))
      chunks->Add(std::make_shared<Observable<T>>(
          std::vector<T>(list.begin() + static_cast<std::ptrdiff_t>(start),
                         list.begin() + static_cast<std::ptrdiff_t>(end))));
    return chunks;
  }

  // A new collection of the items ordered by `less`; the input stays as it is.
  template <class T, class Less>
  static std::shared_ptr<Platform::Runtime::ObservableCollection<T>> Sort(const std::vector<T>& list,
                                                                          Less less) {
    std::vector<T> sorted = list;
    std::stable_sort(sorted.begin(), sorted.end(), less);
    return std::make_shared<Platform::Runtime::ObservableCollection<T>>(std::move(sorted));
  }

  // Moves `item` to `index` (the front by default) when the list holds it.
  template <class T>
  static void Replace(std::vector<T>& list, const T& item, std::size_t index = 0) {
    auto found = std::find(list.begin(), list.end(), item);
    if (found == list.end()) return;
    if (index >= list.size()) throw Platform::Runtime::ArgumentOutOfRangeException("index");
    T moved = std::move(*found);
    list.erase(found);
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(moved));
  }

  // The position of the first item equal to `value`, else -1.
  template <class C, class T>
  static int IndexOf(const C& source, const T& value) {
    int index = 0;
    for (const auto& item : source) {
      if (item == value) return index;
      ++index;
    }
    return -1;
  }

  // A copy that shares nothing with `source`, made by writing it as JSON and reading it back as
  // the type of the call; members the JSON mapping leaves out are lost.
  template <class T>
  static T Clone(const T& source) {
    return Platform::Json::Deserialize<T>(Platform::Json::Serialize(source)).value_or(T{});
  }

 private:
  static int NextRandom(int maxExclusive);
  // [start, end) of each chunk of `size` items over `count` items.
  static std::vector<std::pair<std::size_t, std::size_t>> ChunkBounds(std::size_t count, int size);
  static std::string_view TextOf(const std::string& text) { return text; }
  static std::string_view TextOf(std::string_view text) { return text; }
  static std::string_view TextOf(const char* text) { return text; }
  static std::string_view TextOf(const std::optional<std::string>& text) {
    return text ? std::string_view(*text) : std::string_view();
  }
};

}  // namespace Lumiva::Extensions
