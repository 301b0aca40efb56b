#include "platform/graphics/detail/SvgSyntax.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "platform/graphics/SvgLimits.h"
#include "platform/runtime/Hex.h"

namespace Platform::Graphics::detail::svg {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

struct NamedColor {
  std::string_view name;
  std::uint32_t rgb;
};

// The CSS colour keywords, sorted for binary search.
constexpr std::array<NamedColor, 147> kNamedColors{{
    {"aliceblue", 0xf0f8ff}, {"antiquewhite", 0xfaebd7}, {"aqua", 0x00ffff},
    {"aquamarine", 0x7fffd4}, {"azure", 0xf0ffff}, {"beige", 0xf5f5dc},
    {"bisque", 0xffe4c4}, {"black", 0x000000}, {"blanchedalmond", 0xffebcd},
    {"blue", 0x0000ff}, {"blueviolet", 0x8a2be2}, {"brown", 0xa52a2a},
    {"burlywood", 0xdeb887}, {"cadetblue", 0x5f9ea0}, {"chartreuse", 0x7fff00},
    {"chocolate", 0xd2691e}, {"coral", 0xff7f50}, {"cornflowerblue", 0x6495ed},
    {"cornsilk", 0xfff8dc}, {"crimson", 0xdc143c}, {"cyan", 0x00ffff},
    {"darkblue", 0x00008b}, {"darkcyan", 0x008b8b}, {"darkgoldenrod", 0xb8860b},
    {"darkgray", 0xa9a9a9}, {"darkgreen", 0x006400}, {"darkgrey", 0xa9a9a9},
    {"darkkhaki", 0xbdb76b}, {"darkmagenta", 0x8b008b}, {"darkolivegreen", 0x556b2f},
    {"darkorange", 0xff8c00}, {"darkorchid", 0x9932cc}, {"darkred", 0x8b0000},
    {"darksalmon", 0xe9967a}, {"darkseagreen", 0x8fbc8f}, {"darkslateblue", 0x483d8b},
    {"darkslategray", 0x2f4f4f}, {"darkslategrey", 0x2f4f4f}, {"darkturquoise", 0x00ced1},
    {"darkviolet", 0x9400d3}, {"deeppink", 0xff1493}, {"deepskyblue", 0x00bfff},
    {"dimgray", 0x696969}, {"dimgrey", 0x696969}, {"dodgerblue", 0x1e90ff},
    {"firebrick", 0xb22222}, {"floralwhite", 0xfffaf0}, {"forestgreen", 0x228b22},
    {"fuchsia", 0xff00ff}, {"gainsboro", 0xdcdcdc}, {"ghostwhite", 0xf8f8ff},
    {"gold", 0xffd700}, {"goldenrod", 0xdaa520}, {"gray", 0x808080},
    {"green", 0x008000}, {"greenyellow", 0xadff2f}, {"grey", 0x808080},
    {"honeydew", 0xf0fff0}, {"hotpink", 0xff69b4}, {"indianred", 0xcd5c5c},
    {"indigo", 0x4b0082}, {"ivory", 0xfffff0}, {"khaki", 0xf0e68c},
    {"lavender", 0xe6e6fa}, {"lavenderblush", 0xfff0f5}, {"lawngreen", 0x7cfc00},
    {"lemonchiffon", 0xfffacd}, {"lightblue", 0xadd8e6}, {"lightcoral", 0xf08080},
    {"lightcyan", 0xe0ffff}, {"lightgoldenrodyellow", 0xfafad2}, {"lightgray", 0xd3d3d3},
    {"lightgreen", 0x90ee90}, {"lightgrey", 0xd3d3d3}, {"lightpink", 0xffb6c1},
    {"lightsalmon", 0xffa07a}, {"lightseagreen", 0x20b2aa}, {"lightskyblue", 0x87cefa},
    {"lightslategray", 0x778899}, {"lightslategrey", 0x778899}, {"lightsteelblue", 0xb0c4de},
    {"lightyellow", 0xffffe0}, {"lime", 0x00ff00}, {"limegreen", 0x32cd32},
    {"linen", 0xfaf0e6}, {"magenta", 0xff00ff}, {"maroon", 0x800000},
    {"mediumaquamarine", 0x66cdaa}, {"mediumblue", 0x0000cd}, {"mediumorchid", 0xba55d3},
    {"mediumpurple", 0x9370db}, {"mediumseagreen", 0x3cb371}, {"mediumslateblue", 0x7b68ee},
    {"mediumspringgreen", 0x00fa9a}, {"mediumturquoise", 0x48d1cc}, {"mediumvioletred", 0xc71585},
    {"midnightblue", 0x191970}, {"mintcream", 0xf5fffa}, {"mistyrose", 0xffe4e1},
    {"moccasin", 0xffe4b5}, {"navajowhite", 0xffdead}, {"navy", 0x000080},
    {"oldlace", 0xfdf5e6}, {"olive", 0x808000}, {"olivedrab", 0x6b8e23},
    {"orange", 0xffa500}, {"orangered", 0xff4500}, {"orchid", 0xda70d6},
    {"palegoldenrod", 0xeee8aa}, {"palegreen", 0x98fb98}, {"paleturquoise", 0xafeeee},
    {"palevioletred", 0xdb7093}, {"papayawhip", 0xffefd5}, {"peachpuff", 0xffdab9},
    {"peru", 0xcd853f}, {"pink", 0xffc0cb}, {"plum", 0xdda0dd},
    {"powderblue", 0xb0e0e6}, {"purple", 0x800080}, {"red", 0xff0000},
    {"rosybrown", 0xbc8f8f}, {"royalblue", 0x4169e1}, {"saddlebrown", 0x8b4513},
    {"salmon", 0xfa8072}, {"sandybrown", 0xf4a460}, {"seagreen", 0x2e8b57},
    {"seashell", 0xfff5ee}, {"sienna", 0xa0522d}, {"silver", 0xc0c0c0},
    {"skyblue", 0x87ceeb}, {"slateblue", 0x6a5acd}, {"slategray", 0x708090},
    {"slategrey", 0x708090}, {"snow", 0xfffafa}, {"springgreen", 0x00ff7f},
    {"steelblue", 0x4682b4}, {"tan", 0xd2b48c}, {"teal", 0x008080},
    {"thistle", 0xd8bfd8}, {"tomato", 0xff6347}, {"turquoise", 0x40e0d0},
    {"violet", 0xee82ee}, {"wheat", 0xf5deb3}, {"white", 0xffffff},
    {"whitesmoke", 0xf5f5f5}, {"yellow", 0xffff00}, {"yellowgreen", 0x9acd32},
}};

ColorF FromRgb(std::uint32_t rgb, float alpha = 1) {
  return {static_cast<float>((rgb >> 16) & 0xff) / 255, static_cast<float>((rgb >> 8) & 0xff) / 255,
          static_cast<float>(rgb & 0xff) / 255, alpha};
}

std::optional<ColorF> ParseHex(std::string_view digits) {
  std::array<int, 8> d{};
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if ((d[i] = Runtime::Hex::DigitValue(digits[i])) < 0) return std::nullopt;
  }
  const auto channel = [](int value) { return static_cast<float>(value) / 255; };
  switch (digits.size()) {
    case 3:
    case 4: {
      ColorF c{channel(d[0] * 17), channel(d[1] * 17), channel(d[2] * 17), 1};
      if (digits.size() == 4) c.a = channel(d[3] * 17);
      return c;
    }
    case 6:
    case 8: {
      ColorF c{channel(d[0] * 16 + d[1]), channel(d[2] * 16 + d[3]), channel(d[4] * 16 + d[5]), 1};
      if (digits.size() == 8) c.a = channel(d[6] * 16 + d[7]);
      return c;
    }
    default: return std::nullopt;
  }
}

// rgb(r, g, b) and rgba(r, g, b, a): channels as 0–255 numbers or percentages, clamped.
std::optional<ColorF> ParseFunctional(std::string_view text) {
  const std::size_t open = text.find('(');
  if (open == std::string_view::npos || text.back() != ')') return std::nullopt;
  const std::string_view name = Trim(text.substr(0, open));
  const bool withAlpha = EqualsIgnoringCase(name, "rgba");
  if (!withAlpha && !EqualsIgnoringCase(name, "rgb")) return std::nullopt;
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
    const float scale = percent ? 100.0f : (i < 3 ? 255.0f : 1.0f);
    values[i] = std::clamp(*v / scale, 0.0f, 1.0f);
  }
  s.SkipWhitespace();
  if (!s.AtEnd()) return std::nullopt;
  return ColorF{values[0], values[1], values[2], values[3]};
}

void Append(std::string& out, float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

}  // namespace

bool IsWhitespace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

bool IsNameStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' ||
         static_cast<unsigned char>(c) >= 0x80;
}

bool IsName(std::string_view name) {
  if (name.empty() || !IsNameStart(name.front())) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return IsNameStart(c) || IsDigit(c) || c == '-' || c == '.';
  });
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsWhitespace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsWhitespace(text.back())) text.remove_suffix(1);
  return text;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

void Scanner::SkipWhitespace() {
  while (!AtEnd() && IsWhitespace(text_[pos_])) ++pos_;
}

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

bool Scanner::AtNumberStart() const {
  const char c = Peek();
  return IsDigit(c) || c == '.' || c == '-' || c == '+';
}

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
    value = 0;
  } else if (result.ec != std::errc() || result.ptr != end) {
    return std::nullopt;
  }
  if (!(std::abs(value) <= std::numeric_limits<float>::max())) return std::nullopt;
  pos_ = p;
  const float f = static_cast<float>(value);
  return negative ? -f : f;
}

std::optional<bool> Scanner::Flag() {
  if (Peek() != '0' && Peek() != '1') return std::nullopt;
  return text_[pos_++] == '1';
}

std::optional<float> ParseNumber(std::string_view text) {
  Scanner s(Trim(text));
  const std::optional<float> value = s.Number();
  if (!value || !s.AtEnd()) return std::nullopt;
  return value;
}

std::optional<Length> ParseLength(std::string_view text) {
  Scanner s(Trim(text));
  const std::optional<float> value = s.Number();
  if (!value) return std::nullopt;
  const std::string_view unit = Trim(text).substr(s.Position());
  struct Unit {
    std::string_view name;
    float factor;
  };
  static constexpr Unit kUnits[] = {{"", 1},       {"px", 1},          {"pt", 96.0f / 72},
                                    {"pc", 16},    {"in", 96},         {"cm", 96 / 2.54f},
                                    {"mm", 9.6f / 2.54f}};
  if (unit == "%") return Length{*value, true};
  for (const Unit& u : kUnits) {
    if (EqualsIgnoringCase(unit, u.name)) {
      const double scaled = double{*value} * u.factor;
      if (!(std::abs(scaled) <= std::numeric_limits<float>::max())) return std::nullopt;
      return Length{static_cast<float>(scaled), false};
    }
  }
  return std::nullopt;
}

std::optional<ColorF> ParseColor(std::string_view text) {
  text = Trim(text);
  if (text.empty()) return std::nullopt;
  if (text.front() == '#') return ParseHex(text.substr(1));
  if (text.back() == ')') return ParseFunctional(text);
  if (text.size() > 20) return std::nullopt;
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), Lower);
  if (lower == "transparent") return ColorF{0, 0, 0, 0};
  const auto it = std::lower_bound(kNamedColors.begin(), kNamedColors.end(), lower,
                                   [](const NamedColor& c, const std::string& n) { return c.name < n; });
  if (it == kNamedColors.end() || it->name != lower) return std::nullopt;
  return FromRgb(it->rgb);
}

std::optional<Matrix3x2> ParseTransform(std::string_view text) {
  Scanner s(text);
  Matrix3x2 result;
  s.SkipWhitespace();
  while (!s.AtEnd()) {
    const std::size_t nameStart = s.Position();
    while (!s.AtEnd() && ((Lower(s.Peek()) >= 'a' && Lower(s.Peek()) <= 'z'))) s.Advance();
    const std::string_view name = text.substr(nameStart, s.Position() - nameStart);
    s.SkipWhitespace();
    if (!s.Consume('(')) return std::nullopt;
    float a[6];
    int count = 0;
    s.SkipWhitespace();
    while (!s.Consume(')')) {
      const std::optional<float> v = count < 6 ? s.Number() : std::nullopt;
      if (!v) return std::nullopt;
      a[count++] = *v;
      if (s.SkipCommaWhitespace() && s.Peek() == ')') return std::nullopt;
    }
    Matrix3x2 m;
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
      m = name == "skewX" ? Matrix3x2{1, 0, t, 1, 0, 0} : Matrix3x2{1, t, 0, 1, 0, 0};
    } else {
      return std::nullopt;
    }
    result = m * result;
    if (s.SkipCommaWhitespace() && s.AtEnd()) return std::nullopt;
  }
  if (!result.IsFinite()) return std::nullopt;
  return result;
}

Points ParsePoints(std::string_view text) {
  Points out;
  Scanner s(text);
  s.SkipWhitespace();
  while (!s.AtEnd()) {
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
    if (!y) {
      out.complete = false;
      break;
    }
    out.points.push_back({*x, *y});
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
    return static_cast<int>(std::lround(std::clamp(std::isnan(channel) ? 0.0f : channel, 0.0f, 1.0f) * 255));
  };
  std::string out = "#";
  for (float channel : {color.r, color.g, color.b}) Runtime::Hex::AppendByte(out, static_cast<std::uint8_t>(byte(channel)));
  if (byte(color.a) < 255) Runtime::Hex::AppendByte(out, static_cast<std::uint8_t>(byte(color.a)));
  return out;
}

std::string FormatMatrix(const Matrix3x2& m) {
  std::string out = "matrix(";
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
    if (!out.empty()) out += ' ';
    Append(out, p.x);
    out += ',';
    Append(out, p.y);
  }
  return out;
}

}  // namespace Platform::Graphics::detail::svg
