/*
 * Reads and writes the small languages inside SVG attribute values: numbers, lengths, colours,
 * transforms, point lists and view boxes. The parsers step through the text with a Scanner, whose
 * Number is where decimal text becomes a float and where values beyond the float range are
 * refused. ParsePoints keeps the points before an error and clears `complete`; the other Parse
 * functions return nothing at all on an error. The Format functions write the same notations back.
 */
#include "platform/graphics/detail/SvgSyntax.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "platform/graphics/Color.h"
#include "platform/graphics/Colors.h"
#include "platform/graphics/SvgLimits.h"
#include "platform/runtime/Ascii.h"
#include "platform/runtime/Hex.h"

namespace Platform::Graphics::detail::svg {
namespace {

using Runtime::Ascii::IsDigit;

ColorF ToColorF(const Color& color) {
  return {static_cast<float>(color.R) / 255, static_cast<float>(color.G) / 255, static_cast<float>(color.B) / 255,
          static_cast<float>(color.A) / 255};
}

// The CSS colour keywords: the platform's names, each "gray" also spelt "grey", and a
// transparent black (the platform's Transparent is a transparent white).
std::optional<ColorF> FromKeyword(std::string_view name) {
  constexpr std::size_t kLongestName = 20;  // "lightgoldenrodyellow"
  // Has to come before the copy below, as the buffer holds no more than this.
  if (name.size() > kLongestName) return std::nullopt;
  if (Runtime::Ascii::EqualsIgnoreCase(name, "transparent")) return ColorF{0, 0, 0, 0};
  // The name as the platform spells it, in a buffer of its own: no keyword takes an allocation.
  char spelt[kLongestName];
  std::copy(name.begin(), name.end(), spelt);
  // For "darkgrey" the match is at 4, so spelt[6] turns from 'e' to 'a'. The sum in the condition,
  // unlike size() - 4, cannot wrap for names shorter than four characters.
  for (std::size_t at = 0; at + 4 <= name.size(); ++at) {
    if (Runtime::Ascii::EqualsIgnoreCase(name.substr(at, 4), "grey")) {
      spelt[at + 2] = 'a';
      break;
    }
  }
  const std::optional<Color> color = Colors::FromName(std::string_view(spelt, name.size()));
  if (!color) return std::nullopt;
  return ToColorF(*color);
}

// rgb(r, g, b) and rgba(r, g, b, a): channels as 0–255 numbers or percentages, clamped.
std::optional<ColorF> ParseFunctional(std::string_view text) {
  // ParseColor has ruled out empty text, on which back() would be undefined.
  const std::size_t open = text.find('(');
  if (open == std::string_view::npos || text.back() != ')') return std::nullopt;
  const std::string_view name = Trim(text.substr(0, open));
  const bool withAlpha = Runtime::Ascii::EqualsIgnoreCase(name, "rgba");
  if (!withAlpha && !Runtime::Ascii::EqualsIgnoreCase(name, "rgb")) return std::nullopt;
  // For "rgb(1,2,3)" open is 3 and the size 10, so the length is 5 and the scanner sees "1,2,3".
  Scanner s(text.substr(open + 1, text.size() - open - 2));
  float values[4] = {0, 0, 0, 1};
  const int count = withAlpha ? 4 : 3;
  for (int i = 0; i < count; ++i) {
    s.SkipWhitespace();
    if (i > 0 && !s.Consume(',')) return std::nullopt;
    s.SkipWhitespace();
    const std::optional<float> v = s.Number();
    if (!v) return std::nullopt;
    const bool percent = s.Consume('%');
    // A percentage divides by 100, a colour channel by 255 and alpha by 1. So 50% gives 0.5, and a
    // channel of 300 gives about 1.18, clamped to 1.
    const float scale = percent ? 100.0f : (i < 3 ? 255.0f : 1.0f);
    values[i] = std::clamp(*v / scale, 0.0f, 1.0f);
  }
  s.SkipWhitespace();
  // Also refuses a fourth value in rgb(), whose comma is still unread here.
  if (!s.AtEnd()) return std::nullopt;
  return ColorF{values[0], values[1], values[2], values[3]};
}

// to_chars writes the shortest text that reads back as the same float, with a point in every
// locale. The buffer holds the longest such text, so the error code is not looked at.
void Append(std::string& out, float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

}  // namespace

bool IsWhitespace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

bool IsNameStart(char c) {
  // Bytes from 0x80 up belong to UTF-8 sequences and are accepted without decoding. The cast
  // matters where char is signed, since the comparison would fail there.
  return Runtime::Ascii::IsAlpha(c) || c == '_' || c == ':' ||
         static_cast<unsigned char>(c) >= 0x80;
}

bool IsName(std::string_view name) {
  if (name.empty() || !IsNameStart(name.front())) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return IsNameStart(c) || IsDigit(c) || c == '-' || c == '.';
  });
}

// The result is a view into the same text and lives no longer than it does.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsWhitespace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsWhitespace(text.back())) text.remove_suffix(1);
  return text;
}

void Scanner::SkipWhitespace() {
  while (!AtEnd() && IsWhitespace(text_[pos_])) ++pos_;
}

// Takes at most one comma, so in "1,,2" the second one stays and the next Number fails. The result
// lets callers refuse a comma that nothing follows.
bool Scanner::SkipCommaWhitespace() {
  SkipWhitespace();
  const bool comma = Consume(',');
  SkipWhitespace();
  return comma;
}

bool Scanner::Consume(char c) {
  if (Peek() != c) return false;
  ++pos_;
  return true;
}

// Looks at one character only; Number may still fail, as it does on a lone "-".
bool Scanner::AtNumberStart() const {
  const char c = Peek();
  return IsDigit(c) || c == '.' || c == '-' || c == '+';
}

// Finds the end of the token by hand, then converts it. pos_ moves only on success, so a caller
// may try something else at the same place. Numbers need no separator: "1-2" reads as 1 and -2,
// "1.5.5" as 1.5 and .5.
std::optional<float> Scanner::Number() {
  std::size_t p = pos_;
  const std::size_t n = text_.size();
  const bool negative = p < n && text_[p] == '-';
  if (p < n && (text_[p] == '-' || text_[p] == '+')) ++p;
  const std::size_t digitsStart = p;
  while (p < n && IsDigit(text_[p])) ++p;
  bool any = p > digitsStart;
  if (p < n && text_[p] == '.' && p + 1 < n && IsDigit(text_[p + 1])) {
    ++p;
    while (p < n && IsDigit(text_[p])) ++p;
    any = true;
  } else if (any && p < n && text_[p] == '.') {
    ++p;  // "5." is a whole number
  }
  if (!any) return std::nullopt;
  // An exponent counts only when digits follow it: "1em" is 1 and a unit.
  if (p < n && (text_[p] == 'e' || text_[p] == 'E')) {
    std::size_t q = p + 1;
    if (q < n && (text_[q] == '-' || text_[q] == '+')) ++q;
    if (q < n && IsDigit(text_[q])) {
      while (q < n && IsDigit(text_[q])) ++q;
      p = q;
    }
  }
  // from_chars takes no leading plus; it reads the rest of the checked token exactly.
  const char* begin = text_.data() + digitsStart;
  const char* end = text_.data() + p;
  double value = 0;
  const auto result = std::from_chars(begin, end, value);
  if (result.ec == std::errc::result_out_of_range) {
    // Underflow (a negative exponent; the token's own sign is not in it) reads as zero;
    // overflow is no number.
    if (std::find(begin, end, '-') == end) return std::nullopt;
    // "1e-400" ends here as zero, while "1e400" has failed just above.
    value = 0;
  } else if (result.ec != std::errc() || result.ptr != end) {
    return std::nullopt;
  }
  // Catches what fits a double but not a float, such as 1e39.
  if (!(std::abs(value) <= std::numeric_limits<float>::max())) return std::nullopt;
  pos_ = p;
  const float f = static_cast<float>(value);
  return negative ? -f : f;
}

// Takes a single character, so "01" gives two flags, where Number would read both digits as one
// value.
std::optional<bool> Scanner::Flag() {
  if (Peek() != '0' && Peek() != '1') return std::nullopt;
  return text_[pos_++] == '1';
}

std::optional<float> ParseNumber(std::string_view text) {
  Scanner s(Trim(text));
  const std::optional<float> value = s.Number();
  // The number must be the whole text: "3px" and "3 4" fail.
  if (!value || !s.AtEnd()) return std::nullopt;
  return value;
}

std::optional<Length> ParseLength(std::string_view text) {
  Scanner s(Trim(text));
  const std::optional<float> value = s.Number();
  if (!value) return std::nullopt;
  // The position counts in the trimmed text, so the unit must be cut from that and not from
  // `text`. A blank between number and unit stays in `unit` and makes it invalid.
  const std::string_view unit = Trim(text).substr(s.Position());
  struct Unit {
    std::string_view name;
    float factor;
  };
  // Factors to user units at 96 to the inch: 72pt gives 72 * 96 / 72 = 96. Font-relative units
  // such as em are not in the table and make the length invalid.
  static constexpr Unit kUnits[] = {{"", 1},       {"px", 1},          {"pt", 96.0f / 72},
                                    {"pc", 16},    {"in", 96},         {"cm", 96 / 2.54f},
                                    {"mm", 9.6f / 2.54f}};
  if (unit == "%") return Length{*value, true};
  for (const Unit& u : kUnits) {
    if (Runtime::Ascii::EqualsIgnoreCase(unit, u.name)) {
      const double scaled = double{*value} * u.factor;
      // Scaling can leave the float range even if the number did not: 1e38 fits, but 1e38in does
      // not.
      if (!(std::abs(scaled) <= std::numeric_limits<float>::max())) return std::nullopt;
      return Length{static_cast<float>(scaled), false};
    }
  }
  return std::nullopt;
}

std::optional<ColorF> ParseColor(std::string_view text) {
  text = Trim(text);
  // The calls to front() and back() here and in ParseFunctional rely on this.
  if (text.empty()) return std::nullopt;
  if (text.front() == '#') {
    const std::optional<Color> color = Color::FromHexDigits(text.substr(1), HexAlpha::Last);
    if (!color) return std::nullopt;
    return ToColorF(*color);
  }
  if (text.back() == ')') return ParseFunctional(text);
  return FromKeyword(text);
}

// Multiplies the functions together as it reads them; a single bad one makes the whole list
// invalid.
std::optional<Matrix3x2> ParseTransform(std::string_view text) {
  Scanner s(text);
  Matrix3x2 result;
  s.SkipWhitespace();
  while (!s.AtEnd()) {
    const std::size_t nameStart = s.Position();
    while (!s.AtEnd() && Runtime::Ascii::IsAlpha(s.Peek())) s.Advance();
    const std::string_view name = text.substr(nameStart, s.Position() - nameStart);
    s.SkipWhitespace();
    if (!s.Consume('(')) return std::nullopt;
    float a[6];
    int count = 0;
    s.SkipWhitespace();
    while (!s.Consume(')')) {
      // A seventh value is not read, which keeps the index within `a` and fails the list.
      const std::optional<float> v = count < 6 ? s.Number() : std::nullopt;
      if (!v) return std::nullopt;
      a[count++] = *v;
      // Commas between values are optional, but one just before the closing parenthesis is an
      // error.
      if (s.SkipCommaWhitespace() && s.Peek() == ')') return std::nullopt;
    }
    Matrix3x2 m;
    // The count is tested before the values are used, since `a` is not initialised beyond it.
    if (name == "matrix" && count == 6) {
      m = {a[0], a[1], a[2], a[3], a[4], a[5]};
    } else if (name == "translate" && (count == 1 || count == 2)) {
      m = Matrix3x2::Translation(a[0], count == 2 ? a[1] : 0);
    } else if (name == "scale" && (count == 1 || count == 2)) {
      m = Matrix3x2::Scale(a[0], count == 2 ? a[1] : a[0]);
    } else if (name == "rotate" && (count == 1 || count == 3)) {
      m = Matrix3x2::Rotation(a[0], count == 3 ? PointF{a[1], a[2]} : PointF{});
    } else if ((name == "skewX" || name == "skewY") && count == 1) {
      const auto t = static_cast<float>(std::tan(double{a[0]} * std::numbers::pi / 180));
      // The row-vector form puts skewX's tangent in m21, where y is added to x: at 45 degrees (0,
      // 10) becomes (10, 10).
      m = name == "skewX" ? Matrix3x2{1, 0, t, 1, 0, 0} : Matrix3x2{1, t, 0, 1, 0, 0};
    } else {
      return std::nullopt;
    }
    // The function written last applies to a point first. For "translate(10) scale(2)" x = 3
    // becomes 6, then 16; the other order would give 26.
    result = m * result;
    if (s.SkipCommaWhitespace() && s.AtEnd()) return std::nullopt;
  }
  // Finite arguments can still overflow in the product.
  if (!result.IsFinite()) return std::nullopt;
  return result;
}

Points ParsePoints(std::string_view text) {
  Points out;
  Scanner s(text);
  s.SkipWhitespace();
  while (!s.AtEnd()) {
    // Reached only when text is left over, so a list of exactly this many points is not marked
    // incomplete here.
    if (out.points.size() == SvgLimits::ListItems) {
      out.complete = false;
      break;
    }
    const std::optional<float> x = s.Number();
    if (!x) {
      out.complete = false;
      break;
    }
    s.SkipCommaWhitespace();
    const std::optional<float> y = s.Number();
    // A lone x at the end is dropped: "0,0 10,10 5" gives two points and an incomplete list.
    if (!y) {
      out.complete = false;
      break;
    }
    out.points.push_back({*x, *y});
    // A trailing comma announces a point that does not come; the points read so far are kept.
    if (s.SkipCommaWhitespace() && s.AtEnd()) out.complete = false;
  }
  return out;
}

std::optional<ViewBox> ParseViewBox(std::string_view text) {
  Scanner s(text);
  float v[4];
  s.SkipWhitespace();
  for (int i = 0; i < 4; ++i) {
    if (i > 0) s.SkipCommaWhitespace();
    const std::optional<float> n = s.Number();
    if (!n) return std::nullopt;
    v[i] = *n;
  }
  s.SkipWhitespace();
  // Text after the fourth number or a negative size is an error; a zero size is passed on for the
  // caller to judge.
  if (!s.AtEnd() || v[2] < 0 || v[3] < 0) return std::nullopt;
  return ViewBox{v[0], v[1], v[2], v[3]};
}

std::string FormatNumber(float value) {
  std::string out;
  Append(out, value);
  return out;
}

std::string FormatColor(const ColorF& color) {
  const auto byte = [](float channel) {
    // NaN is replaced first, because clamp lets it through and lround has no usable result for it.
    // A channel of 0.5 gives 127.5, which rounds to 128.
    return static_cast<int>(std::lround(std::clamp(std::isnan(channel) ? 0.0f : channel, 0.0f, 1.0f) * 255));
  };
  std::string out = "#";
  for (float channel : {color.r, color.g, color.b}) Runtime::Hex::AppendByte(out, static_cast<std::uint8_t>(byte(channel)));
  // Alpha is left out once it rounds to 255, so 0.999 still gives the six-digit form.
  if (byte(color.a) < 255) Runtime::Hex::AppendByte(out, static_cast<std::uint8_t>(byte(color.a)));
  return out;
}

std::string FormatMatrix(const Matrix3x2& m) {
  std::string out = "matrix(";
  // The order that ParseTransform uses to fill a matrix from its six values.
  const float values[] = {m.m11, m.m12, m.m21, m.m22, m.m31, m.m32};
  for (std::size_t i = 0; i < 6; ++i) {
    if (i > 0) out += ' ';
    Append(out, values[i]);
  }
  out += ')';
  return out;
}

std::string FormatPoints(std::span<const PointF> points) {
  std::string out;
  for (const PointF& p : points) {
    // Gives "0,0 10,5", with the blank only between pairs; no points give an empty string.
    if (!out.empty()) out += ' ';
    Append(out, p.x);
    out += ',';
    Append(out, p.y);
  }
  return out;
}

}  // namespace Platform::Graphics::detail::svg
