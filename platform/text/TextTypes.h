#pragma once

#include <cstdint>

namespace Platform::Text {

// Lengths are DIPs unless a name says design units (the font's own grid, units per em wide).
// Text positions and lengths count bytes of the UTF-8 text.

// The OpenType weight scale; any value from 1 to 999 may be used.
enum class FontWeight : std::uint16_t {
  Thin = 100,
  ExtraLight = 200,
  Light = 300,
  SemiLight = 350,
  Normal = 400,
  Medium = 500,
  SemiBold = 600,
  Bold = 700,
  ExtraBold = 800,
  Black = 900,
  ExtraBlack = 950,
};

enum class FontStyle : std::uint8_t { Normal, Oblique, Italic };

// The OpenType width classes; Undefined only where a font does not say.
enum class FontStretch : std::uint8_t {
  Undefined = 0,
  UltraCondensed = 1,
  ExtraCondensed = 2,
  Condensed = 3,
  SemiCondensed = 4,
  Normal = 5,
  SemiExpanded = 6,
  Expanded = 7,
  ExtraExpanded = 8,
  UltraExpanded = 9,
};

// What a face draws that its file does not have: a heavier or a slanted shape.
enum class FontSimulations : std::uint8_t { None = 0, Bold = 1, Oblique = 2 };

constexpr FontSimulations operator|(FontSimulations a, FontSimulations b) {
  return static_cast<FontSimulations>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr bool HasSimulation(FontSimulations set, FontSimulations flag) {
  return (static_cast<std::uint8_t>(set) & static_cast<std::uint8_t>(flag)) != 0;
}

// Horizontal placement of each line in the layout's width. Leading is the left edge: the
// paragraphs read left to right (right-to-left runs inside them are reordered).
enum class TextAlignment : std::uint8_t { Leading, Trailing, Center, Justified };

enum class WordWrapping : std::uint8_t {
  Wrap,            // between words; a word wider than the line is broken between characters
  NoWrap,          // only at line breaks in the text
  EmergencyBreak,  // the same as Wrap, named for callers that ask for it explicitly
  WholeWord,       // between words only; a long word overflows
  Character,       // between any two characters
};

enum class LineSpacingMethod : std::uint8_t {
  Default,  // each line as tall as its fonts: ascent + descent + line gap
  Uniform,  // every line `height` tall with its baseline `baseline` below its top
};

struct LineSpacing {
  LineSpacingMethod method = LineSpacingMethod::Default;
  float height = 0;
  float baseline = 0;
  friend bool operator==(const LineSpacing&, const LineSpacing&) = default;
};

struct TextRange {
  std::uint32_t startPosition = 0;
  std::uint32_t length = 0;
};

// Where a glyph sits against its pen position: along the run's direction (leftwards in a
// right-to-left run) and upwards from the baseline.
struct GlyphOffset {
  float advanceOffset = 0;
  float ascenderOffset = 0;
  friend bool operator==(const GlyphOffset&, const GlyphOffset&) = default;
};

// A face's vertical metrics in design units. Ascent and descent are both positive distances
// from the baseline; decoration positions are the top edge of the bar, positive above the
// baseline.
struct FontMetrics {
  std::int32_t designUnitsPerEm = 0;
  std::int32_t ascent = 0;
  std::int32_t descent = 0;
  std::int32_t lineGap = 0;
  std::int32_t capHeight = 0;
  std::int32_t xHeight = 0;
  std::int32_t underlinePosition = 0;
  std::int32_t underlineThickness = 0;
  std::int32_t strikethroughPosition = 0;
  std::int32_t strikethroughThickness = 0;
  friend bool operator==(const FontMetrics&, const FontMetrics&) = default;
};

// The laid-out text against the layout box. Width leaves out whitespace at the end of lines.
struct TextMetrics {
  float left = 0;
  float top = 0;
  float width = 0;
  float widthIncludingTrailingWhitespace = 0;
  float height = 0;
  float layoutWidth = 0;
  float layoutHeight = 0;
  std::uint32_t lineCount = 0;
};

struct LineMetrics {
  std::uint32_t length = 0;  // bytes of the line, its trailing whitespace and line break included
  std::uint32_t trailingWhitespaceLength = 0;
  std::uint32_t newlineLength = 0;
  float top = 0;       // of the line box, from the layout's top
  float height = 0;
  float baseline = 0;  // from the line's top
  float left = 0;      // where the first glyph starts after alignment
  float width = 0;     // trailing whitespace left out
};

// Where a piece of laid-out text stands: its text, and a box as tall as its line. A caret is a
// box of width 0 at its position's edge.
struct HitTestMetrics {
  std::uint32_t textPosition = 0;
  std::uint32_t length = 0;
  float left = 0;
  float top = 0;
  float width = 0;
  float height = 0;
  friend bool operator==(const HitTestMetrics&, const HitTestMetrics&) = default;
};

}  // namespace Platform::Text
