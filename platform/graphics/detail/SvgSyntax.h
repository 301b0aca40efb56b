#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/Matrix3x2.h"
#include "platform/graphics/Types.h"

// SVG's small attribute grammars, read and written with the invariant culture.
namespace Platform::Graphics::detail::svg {

// Walks number lists: numbers apart by whitespace and at most one comma.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  bool AtEnd() const { return pos_ >= text_.size(); }
  char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
  std::size_t Position() const { return pos_; }
  void Advance() { ++pos_; }
  void SkipWhitespace();
  // Whitespace, at most one comma, whitespace; tells whether a comma was among them.
  bool SkipCommaWhitespace();
  bool Consume(char c);
  // A number at the cursor, in float range; the cursor stays put when there is none.
  std::optional<float> Number();
  // A "0" or "1" flag of an arc, which needs no separator after it.
  std::optional<bool> Flag();
  bool AtNumberStart() const;

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

bool IsWhitespace(char c);
// XML names, non-ASCII letters taken as they come.
bool IsNameStart(char c);
bool IsName(std::string_view name);
std::string_view Trim(std::string_view text);

// The whole text, whitespace around it aside, as one number.
std::optional<float> ParseNumber(std::string_view text);

// A length in user units, or a percentage of a viewport dimension (value 50 for "50%").
struct Length {
  float value = 0;
  bool percent = false;
};
// Plain numbers and px are user units; absolute units convert at 96 per inch.
std::optional<Length> ParseLength(std::string_view text);

// Colour keywords, #rgb, #rgba, #rrggbb, #rrggbbaa, rgb() and rgba().
std::optional<ColorF> ParseColor(std::string_view text);

// A transform list as one matrix, the rightmost transform applied first.
std::optional<Matrix3x2> ParseTransform(std::string_view text);

struct Points {
  std::vector<PointF> points;
  bool complete = true;  // false when reading stopped at an error
};
// Coordinate pairs up to the first error; an odd coordinate at the end is an error.
Points ParsePoints(std::string_view text);

struct ViewBox {
  float x = 0, y = 0, width = 0, height = 0;
};
// Four numbers; a negative size is an error.
std::optional<ViewBox> ParseViewBox(std::string_view text);

// Shortest text that reads back as the same float.
std::string FormatNumber(float value);
std::string FormatColor(const ColorF& color);
std::string FormatMatrix(const Matrix3x2& m);
std::string FormatPoints(std::span<const PointF> points);

}  // namespace Platform::Graphics::detail::svg
