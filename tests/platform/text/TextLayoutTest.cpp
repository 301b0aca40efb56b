/*
 * Checks text layout by numbers worked out by hand from the metrics of the DejaVu fonts. A fixture
 * loads one font file and makes layouts from it. Each test then sets options on a layout, reads
 * back line metrics, carets or boxes, or draws it into a recording renderer and compares the
 * recorded runs and bars. Text positions and lengths are counted in UTF-8 bytes, so "é" takes two.
 * Many tests change a layout that was already measured and measure it again, so they also need
 * setters to show in later results.
 */
#include "platform/text/TextLayout.h"
#include "platform/text/ValidText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "FontFiles.h"
#include "RecordingRenderer.h"
#include "TestPictures.h"
#include "platform/graphics/GraphicsException.h"

using namespace Platform::Text;
using namespace Platform::Text::Testing;
using Platform::Graphics::RectF;
using Platform::Graphics::Testing::CodeOf;
namespace GraphicsError = Platform::Graphics::ErrorCode;

namespace {

// DejaVu Sans Mono: 2048 units per em, every advance 1233, ascent 1901, descent 483, no gap.
constexpr float MonoAdvance = 1233.0f / 2048;
// Distances from the baseline in ems, both positive; their sum times the font size is the default
// line height, e.g. 2384 / 2048 * 20.48 = 23.84. The tests on DejaVu Sans use the same two values.
constexpr float Ascent = 1901.0f / 2048, Descent = 483.0f / 2048;

// Keeps the face next to the format, so a test can ask it for glyph indices and advances and
// compare them with what the layout produced.
struct Fixture {
  std::shared_ptr<FontFace> face;
  std::shared_ptr<TextFormat> format;

  // The file is opened first only to learn its family name; the format then looks that name up in
  // a collection built from this single file. A request for bold or italic therefore finds no real
  // bold or italic face, which the simulation checks rely on.
  explicit Fixture(const char* file, float size = 20) {
    const std::filesystem::path path = DejaVu(file);
    face = FontFace::FromFile(path);
    format = TextFormat::Create(*face->Win32FamilyName(), FontCollection::FromFiles({&path, 1}),
                                FontWeight::Normal, FontStyle::Normal, FontStretch::Normal, size, "en-us");
  }
  // The default height of 1000 is far more than these short texts fill, so tests that care only
  // about width can leave it out.
  std::shared_ptr<TextLayout> Layout(std::string_view text, float width, float height = 1000) const {
    return TextLayout::Create(text, format, width, height);
  }
};

// Replays the layout into a fresh recorder, so each call shows the state at that moment and
// nothing from an earlier drawing. The origin is added to every recorded position.
RecordingRenderer Drawn(const TextLayout& layout, Platform::Graphics::PointF origin = {}) {
  RecordingRenderer renderer;
  layout.Draw(renderer, origin);
  return renderer;
}

// Lengths include trailing spaces and line break characters, so the lengths of all lines add up to
// the byte length of the text: "a\r\nb" gives 3 and 1.
std::vector<std::uint32_t> LineLengths(const TextLayout& layout) {
  std::vector<std::uint32_t> lengths;
  for (const LineMetrics& line : layout.LineMetrics()) lengths.push_back(line.length);
  return lengths;
}

// Starts at 0 with the largest length, so start plus length cannot overflow; the layout cuts it to
// the text's end.
constexpr TextRange All{0, std::numeric_limits<std::uint32_t>::max()};

}  // namespace

// At size 100 a character is about 60.2 wide, so "ABCD" takes 240.8 and "ABCD " 301, just over the
// width of 300. The space may hang over the edge, but "EF" has to go to the second line.
TEST(TextLayoutTest, TwoCentredLinesFollowTheUniformSpacingFormulas) {
  constexpr float size = 100, spacing = 10, width = 300;
  const Fixture mono("DejaVuSansMono.ttf", size);
  mono.format->WordWrapping(WordWrapping::EmergencyBreak);
  const auto layout = mono.Layout("ABCD EF", width);
  layout->TextAlignment(TextAlignment::Center);
  // Uniform spacing takes the whole distance between lines and the baseline's place in it: here 10
  // + 116.4 = 126.4, with the baseline 92.8 below each line's top. The extra 10 therefore falls
  // below the text.
  const float lineDistance = spacing + (Ascent + Descent) * size, baseline = Ascent * size;
  layout->LineSpacing({LineSpacingMethod::Uniform, lineDistance, baseline});

  const float first = 4 * MonoAdvance * size, second = 2 * MonoAdvance * size;
  const TextMetrics m = layout->Metrics();
  EXPECT_EQ(m.lineCount, 2u);
  // The width leaves out the hanging space and only the second figure counts it. Centring uses the
  // first: (300 - 240.8) / 2 = 29.6.
  EXPECT_FLOAT_EQ(m.width, first);
  EXPECT_FLOAT_EQ(m.widthIncludingTrailingWhitespace, first + MonoAdvance * size);
  EXPECT_FLOAT_EQ(m.height, 2 * lineDistance);
  EXPECT_FLOAT_EQ(m.left, (width - first) / 2);
  EXPECT_EQ(m.layoutWidth, width);

  const auto lines = layout->LineMetrics();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].length, 5u);
  EXPECT_EQ(lines[0].trailingWhitespaceLength, 1u);
  EXPECT_FLOAT_EQ(lines[1].top, lineDistance);
  for (const auto& line : lines) {
    EXPECT_FLOAT_EQ(line.height, lineDistance);
    EXPECT_FLOAT_EQ(line.baseline, baseline);
  }

  // An origin with two different, non-zero parts shows that both are added and not swapped.
  const auto drawn = Drawn(*layout, {7, 3});
  ASSERT_EQ(drawn.runs.size(), 3u);  // "ABCD", its trailing space, "EF"
  // Each line is centred by its own width, so "ABCD" starts 29.6 into the box and "EF" 89.8. A
  // run's y is its baseline, not its top.
  EXPECT_FLOAT_EQ(drawn.runs[0].origin.x, 7 + (width - first) / 2);
  EXPECT_FLOAT_EQ(drawn.runs[0].origin.y, 3 + baseline);
  EXPECT_FLOAT_EQ(drawn.runs[2].origin.x, 7 + (width - second) / 2);
  EXPECT_FLOAT_EQ(drawn.runs[2].origin.y, 3 + lineDistance + baseline);
  EXPECT_EQ(drawn.runs[0].run.fontEmSize, size);
  EXPECT_EQ(drawn.runs[0].run.glyphIndices.size(), 4u);

  // Default spacing: each line as tall as the font's ascent and descent (no line gap here).
  layout->LineSpacing({});
  EXPECT_FLOAT_EQ(layout->Metrics().height, 2 * (Ascent + Descent) * size);
  EXPECT_FLOAT_EQ(layout->LineMetrics()[1].baseline, baseline);
}

// In 74 units six characters fit, 6 * 12.33 = 73.98, but not seven. "aaaa " ends the first line at
// 5 bytes, and the ten b's are too long for one line: Wrap and EmergencyBreak cut them into 6 and
// 4, WholeWord lets them stick out, and Character fills the first line up to 6 regardless of
// words. At width 0 a line still takes one character, otherwise breaking would never end.
TEST(TextLayoutTest, WrapsByItsMode) {
  // 12.33 per character at this size.
  const Fixture mono("DejaVuSansMono.ttf", 20.48f);
  const struct {
    WordWrapping wrapping;
    const char* text;
    float width;
    std::vector<std::uint32_t> lines;
  } cases[] = {
      {WordWrapping::Wrap, "aaaa bbbbbbbbbb", 74, {5, 6, 4}},
      {WordWrapping::EmergencyBreak, "aaaa bbbbbbbbbb", 74, {5, 6, 4}},
      {WordWrapping::WholeWord, "aaaa bbbbbbbbbb", 74, {5, 10}},
      {WordWrapping::NoWrap, "aaaa bbbbbbbbbb", 74, {15}},
      {WordWrapping::Character, "aaaa bbbbbbbbbb", 74, {6, 6, 3}},
      {WordWrapping::EmergencyBreak, "abc", 0, {1, 1, 1}},
      // Exactly full lines fit; spaces hang past the edge without forcing a break.
      {WordWrapping::Wrap, "aaa   bbb", 3 * 12.33f, {6, 3}},
      // A combining accent stays with its letter.
      {WordWrapping::EmergencyBreak, "e\xcc\x81" "e\xcc\x81", 5, {3, 3}},
  };
  // The accent case expects 3 bytes a line: one for "e" and two for the combining mark. Its
  // literal is in two pieces because "e" is a hex digit and would otherwise be read as part of the
  // escape before it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    SCOPED_TRACE(static_cast<int>(c.wrapping));
    const auto layout = mono.Layout(c.text, c.width);
    layout->WordWrapping(c.wrapping);
    EXPECT_EQ(LineLengths(*layout), c.lines);
  }
}

TEST(TextLayoutTest, AlignsEachLineInTheBox) {
  const Fixture mono("DejaVuSansMono.ttf", 20.48f);
  const float a = 12.33f, width = 100;
  // The first line holds 8 * 12.33 = 98.64 of 100 without its hanging space, and " dd" would need
  // 36.99 more. That leaves 1.36 of slack, which trailing puts to the left of the line and centre
  // halves to 0.68.
  const float full = 8 * a, last = 2 * a;  // "aa bb cc" and "dd"
  const struct {
    TextAlignment alignment;
    float left0, left1, width0;
  } cases[] = {
      {TextAlignment::Leading, 0, 0, full},
      {TextAlignment::Trailing, width - full, width - last, full},
      {TextAlignment::Center, (width - full) / 2, (width - last) / 2, full},
      // Every line but a paragraph's last is stretched at its spaces.
      {TextAlignment::Justified, 0, 0, width},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.alignment));
    const auto layout = mono.Layout("aa bb cc dd", width);
    layout->TextAlignment(c.alignment);
    const auto lines = layout->LineMetrics();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(lines[0].left, c.left0, 1e-3);
    EXPECT_NEAR(lines[1].left, c.left1, 1e-3);
    EXPECT_NEAR(lines[0].width, c.width0, 1e-3);
    // The last line keeps its natural 24.66 in every mode, justified included.
    EXPECT_NEAR(lines[1].width, last, 1e-3);
  }
  const auto justified = mono.Layout("aa bb cc dd", width);
  justified->TextAlignment(TextAlignment::Justified);
  const auto drawn = Drawn(*justified);
  const auto& advances = drawn.runs[0].run.glyphAdvances;  // "aa bb cc"
  ASSERT_EQ(advances.size(), 8u);
  // The slack of 1.36 is shared by the two inner spaces, so each grows by 0.68 to 13.01, while
  // letters keep their 12.33. The space hanging at the line's end is not in this run and gets no
  // share.
  EXPECT_NEAR(advances[2], a + (width - full) / 2, 1e-3);
  EXPECT_NEAR(advances[0], a, 1e-4);
}

TEST(TextLayoutTest, CharacterSpacingIsAddedAfterEachCharacter) {
  const Fixture mono("DejaVuSansMono.ttf", 20.48f);
  const float a = 12.33f;
  const auto layout = mono.Layout("abc de", 1000);
  layout->SetCharacterSpacing(3, All);
  // Six characters of 15.33 make 91.98. The spacing after the last one counts too, so the width is
  // not trimmed by 3 at the end.
  EXPECT_NEAR(layout->Metrics().width, 5 * (a + 3) + (a + 3), 1e-3);  // the space too
  const auto drawn = Drawn(*layout);
  for (float advance : drawn.runs[0].run.glyphAdvances) EXPECT_NEAR(advance, a + 3, 1e-4);

  // Spacing takes part in breaking: "abc " no longer leaves room for "de" in 90.
  layout->MaxWidth(90);
  // 91.98 no longer fits in 90, though without the spacing the six characters would need only
  // 73.98.
  EXPECT_EQ(LineLengths(*layout), (std::vector<std::uint32_t>{4, 2}));

  // Only on its range; a negative spacing never makes a character narrower than nothing.
  const auto ranged = mono.Layout("abc", 1000);
  // Taking 100 from the 12.33 of "b" stops at zero, so the width is that of "a" and "c" alone. A
  // negative advance would pull "c" back over "a".
  ranged->SetCharacterSpacing(-100, {1, 1});
  EXPECT_NEAR(ranged->Metrics().width, 2 * a, 1e-3);
}

TEST(TextLayoutTest, PairKerningCanBeTurnedOff) {
  const Fixture sans("DejaVuSans.ttf", 100);
  const auto layout = sans.Layout("AVA", 1000);
  const float scale = 100.0f / 2048;
  // Design advances are in font units, so 100 / 2048 turns them into layout units. This sum of
  // bare advances is the width the text must have when no pair is kerned.
  const float plain = static_cast<float>(2 * sans.face->DesignGlyphAdvance(sans.face->GlyphIndex(U'A')) +
                                         sans.face->DesignGlyphAdvance(sans.face->GlyphIndex(U'V'))) * scale;
  const float kerned = layout->Metrics().width;
  EXPECT_LT(kerned, plain - 5);
  layout->SetPairKerning(false, All);
  EXPECT_FLOAT_EQ(layout->Metrics().width, plain);
  // The range covers "AV" but not the final "A", so only part of the tightening returns and the
  // width lies strictly between the two extremes.
  layout->SetPairKerning(true, {0, 2});
  EXPECT_GT(layout->Metrics().width, kerned);
  EXPECT_LT(layout->Metrics().width, plain);
}

TEST(TextLayoutTest, RangesSetSizeWeightStyleUnderlineAndStrikethrough) {
  const Fixture sans("DejaVuSans.ttf", 20);
  const auto layout = sans.Layout("Big small", 1000);
  layout->SetFontSize(40, {0, 3});
  layout->SetUnderline(true, {0, 3});
  layout->SetFontWeight(FontWeight::Bold, {4, 5});
  layout->SetFontStyle(FontStyle::Italic, {4, 5});
  // The length reaches far past the nine bytes of text and is cut at its end, so only "small" is
  // struck through.
  layout->SetStrikethrough(true, {4, 100});

  const auto drawn = Drawn(*layout);
  // "Big", the space and "small" each differ in format from their neighbour, so the space is a run
  // of its own at size 20.
  ASSERT_EQ(drawn.runs.size(), 3u);
  const auto& big = drawn.runs[0];
  const auto& small = drawn.runs[2];
  EXPECT_EQ(big.run.fontEmSize, 40);
  EXPECT_EQ(big.run.fontFace->Simulations(), FontSimulations::None);
  EXPECT_EQ(drawn.runs[1].run.fontEmSize, 20);
  // The collection has just the regular file, so both the weight and the slant are simulated on
  // that same file.
  EXPECT_EQ(small.run.fontFace->Simulations(), FontSimulations::Bold | FontSimulations::Oblique);
  EXPECT_EQ(small.run.fontFace->FilePath(), DejaVu("DejaVuSans.ttf"));

  // One line as tall as its largest font, every run on one baseline.
  const float baseline = Ascent * 40;
  EXPECT_FLOAT_EQ(layout->Metrics().height, (Ascent + Descent) * 40);
  EXPECT_FLOAT_EQ(small.origin.y, baseline);

  // Bars from the font's tables: underline top 40 units below, strikethrough 530 above.
  ASSERT_EQ(drawn.underlines.size(), 1u);
  // Each bar is scaled by the size of its own run, not by the tallest font of the line: font units
  // times 40 / 2048 under "Big", times 20 / 2048 through "small".
  const float big40 = 40.0f / 2048, small20 = 20.0f / 2048;
  EXPECT_FLOAT_EQ(drawn.underlines[0].left, 0);
  EXPECT_FLOAT_EQ(drawn.underlines[0].right, big.run.Width());
  EXPECT_FLOAT_EQ(drawn.underlines[0].top, baseline + 40 * big40);
  EXPECT_FLOAT_EQ(drawn.underlines[0].bottom, baseline + (40 + 90) * big40);
  ASSERT_EQ(drawn.strikethroughs.size(), 1u);
  EXPECT_FLOAT_EQ(drawn.strikethroughs[0].left, small.origin.x);
  // Y grows downwards, so the bar starts 530 units above the baseline, 5.18 at size 20, and ends
  // 102 units lower, at 4.18 above it.
  EXPECT_FLOAT_EQ(drawn.strikethroughs[0].top, baseline - 530 * small20);
  EXPECT_FLOAT_EQ(drawn.strikethroughs[0].bottom, baseline - (530 - 102) * small20);
}

TEST(TextLayoutTest, RightToLeftRunsStandInVisualOrder) {
  const Fixture sans("DejaVuSans.ttf", 20);
  const auto layout = sans.Layout("ab \xd7\x90\xd7\x91\xd7\x92 cd", 1000);  // "ab אבג cd"
  const auto drawn = Drawn(*layout);
  // "ab ", "אבג", then " cd" (in one run or two, as the space takes the script before it).
  ASSERT_GE(drawn.runs.size(), 3u);
  const auto& hebrew = drawn.runs[1];
  EXPECT_EQ(drawn.runs[0].run.bidiLevel, 0);
  EXPECT_EQ(hebrew.run.bidiLevel, 1);
  EXPECT_EQ(drawn.runs[2].run.bidiLevel, 0);
  // Logical order, pen from the right end leftwards.
  EXPECT_EQ(hebrew.run.glyphIndices.front(), sans.face->GlyphIndex(U'א'));
  // The origin of a right-to-left run is its right end, as the pen moves left from there. It lies
  // the widths of "ab " and of the Hebrew run from the line's start, which is also where the next
  // left-to-right run begins.
  EXPECT_FLOAT_EQ(hebrew.origin.x, drawn.runs[0].run.Width() + hebrew.run.Width());
  EXPECT_FLOAT_EQ(drawn.runs[2].origin.x, hebrew.origin.x);
  // Checks the ink as well as the origin: the outline must lie to the left of the origin, within
  // the run's own width. One unit is allowed for glyphs that reach a little past their advance.
  const RectF bounds = hebrew.run.Outline(hebrew.origin)->Bounds();
  EXPECT_GT(bounds.left, drawn.runs[0].run.Width() - 1);
  EXPECT_LT(bounds.right, hebrew.origin.x + 1);
}

// A break belongs to the line it ends, and a text that ends in a break has one more, empty line.
// "a\n" thus gives 2 and 0, "\r\n" counts as one break of two bytes, and U+2028 adds its three
// bytes to "b" to make 4.
TEST(TextLayoutTest, LineBreaksInTheTextEndLines) {
  const Fixture mono("DejaVuSansMono.ttf", 20);
  const float lineHeight = (Ascent + Descent) * 20;
  const struct {
    const char* text;
    std::vector<std::uint32_t> lines;
    std::uint32_t lastNewline;
  } cases[] = {
      {"", {0}, 0},
      {"a\n", {2, 0}, 0},
      {"a\r\nb", {3, 1}, 0},
      {"a\rb\xe2\x80\xa8" "c", {2, 4, 1}, 0},
      {"\n\n", {1, 1, 0}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto layout = mono.Layout(c.text, 100);
    EXPECT_EQ(LineLengths(*layout), c.lines);
    // Empty lines are as tall as any other, so even the empty text has the height of one line.
    EXPECT_FLOAT_EQ(layout->Metrics().height, lineHeight * static_cast<float>(c.lines.size()));
    EXPECT_EQ(layout->LineMetrics().back().newlineLength, c.lastNewline);
  }
  const auto crlf = mono.Layout("a\r\nb", 100)->LineMetrics();
  EXPECT_EQ(crlf[0].newlineLength, 2u);
  // The break characters also count as trailing whitespace, both bytes of "\r\n".
  EXPECT_EQ(crlf[0].trailingWhitespaceLength, 2u);
  EXPECT_EQ(mono.Layout("", 100)->Metrics().width, 0);
}

TEST(TextLayoutTest, RangesAreClampedToTheTextAndItsCharacters) {
  const Fixture sans("DejaVuSans.ttf", 20);
  // "a" is at byte 0, "é" at 1 and 2, "z" at 3. Offset 2 is thus inside a character.
  const auto layout = sans.Layout("a\xc3\xa9z", 1000);  // "aéz"
  // Ends inside "é" move to its start: only "a" is underlined.
  layout->SetUnderline(true, {0, 2});
  // A range past the end reaches to the end.
  layout->SetFontSize(40, {3, 1000});
  const auto drawn = Drawn(*layout);
  ASSERT_EQ(drawn.runs.size(), 3u);
  EXPECT_EQ(drawn.runs[0].run.glyphIndices.size(), 1u);
  EXPECT_EQ(drawn.runs[2].run.fontEmSize, 40);
  ASSERT_EQ(drawn.underlines.size(), 1u);
  EXPECT_FLOAT_EQ(drawn.underlines[0].right, drawn.runs[0].run.Width());
  // A range that starts past the end covers nothing, so the single underline from before remains.
  layout->SetUnderline(true, {100, 5});
  EXPECT_EQ(Drawn(*layout).underlines.size(), 1u);
}

// NaN needs cases of its own, since it compares false with every number and would slip past a
// plain check for negative values. The text with a zero byte is passed with its length, because a
// plain literal would end at that byte.
TEST(TextLayoutTest, RefusesBadArguments) {
  const Fixture sans("DejaVuSans.ttf", 20);
  const auto layout = sans.Layout("text", 100);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::function<void()> cases[] = {
      [&] { sans.Layout("\xff", 100); },
      [&] { sans.Layout(std::string_view("a\0b", 3), 100); },
      [&] { sans.Layout("a", -1); },
      [&] { sans.Layout("a", std::numeric_limits<float>::infinity()); },
      [&] { TextLayout::Create("a", nullptr, 100, 100); },
      [&] { layout->MaxWidth(nan); },
      [&] { layout->SetFontSize(0, All); },
      [&] { layout->SetFontWeight(static_cast<FontWeight>(1000), All); },
      [&] { layout->SetCharacterSpacing(nan, All); },
      [&] { layout->LineSpacing({LineSpacingMethod::Uniform, -1, 0}); },
      [&] { sans.format->LineSpacing({LineSpacingMethod::Uniform, 10, nan}); },
      [&] {
        TextFormat::Create("DejaVu Sans", nullptr, FontWeight::Normal, FontStyle::Normal,
                           FontStretch::Normal, 0, "en-us");
      },
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(CodeOf(cases[i]), GraphicsError::InvalidArgument) << "case " << i;
  }
  // The refused setters above ran on this layout, and it must still measure as before.
  EXPECT_EQ(layout->Metrics().lineCount, 1u);
}

TEST(TextLayoutTest, CaretsStandAtCharacterEdgesOnTheirLines) {
  const Fixture mono("DejaVuSansMono.ttf", 20.48f);
  const float a = MonoAdvance * 20.48f, h = (Ascent + Descent) * 20.48f;
  // Bytes 0 to 4 are "ab cd", 5 is the break, 6 and 7 are "é", 8 is "f" and 9 is the end. The
  // literal is split before "f" because that is a hex digit and would extend the escape.
  const auto layout = mono.Layout("ab cd\n\xc3\xa9" "f", 1000);  // "ab cd", then "éf"
  const struct {
    std::uint32_t position;
    std::uint32_t expected;
    float x, top;
  } cases[] = {
      {0, 0, 0, 0},     {2, 2, 2 * a, 0}, {5, 5, 5 * a, 0},  // before the line break
      {6, 6, 0, h},     {7, 6, 0, h},                          // inside "é": its start
      {8, 8, a, h},     {9, 9, 2 * a, h}, {500, 9, 2 * a, h},  // the end, and past it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    // A caret has a place and a height but no width. Positions inside a character go to its start
    // and positions past the end to 9, and the result reports the position actually used.
    const HitTestMetrics caret = layout->HitTestTextPosition(c.position);
    EXPECT_EQ(caret.textPosition, c.expected);
    EXPECT_NEAR(caret.left, c.x, 1e-3);
    EXPECT_NEAR(caret.top, c.top, 1e-3);
    EXPECT_EQ(caret.width, 0);
    EXPECT_NEAR(caret.height, h, 1e-3);
  }
  layout->TextAlignment(TextAlignment::Center);
  layout->MaxWidth(100);
  // The caret follows a change of alignment and width: "ab cd" is 61.65 wide, so it starts at
  // 19.175 in 100, and position 1 is one character further, at 31.505.
  EXPECT_NEAR(layout->HitTestTextPosition(1).left, (100 - 5 * a) / 2 + a, 1e-3);
  EXPECT_EQ(mono.Layout("", 100)->HitTestTextPosition(0), (HitTestMetrics{0, 0, 0, 0, 0, h}));
}

// A point goes to the nearer edge of the character under it: 0.4 of the way across "a" gives 0,
// 0.6 gives 1. On "é" the far edge is 8, two bytes on from 6. Points outside the text go to the
// nearest line and its nearest end; to the right of the first line that is 5, before the break, as
// 6 would put the caret on the next line. Position 10 is the empty line after the final break.
TEST(TextLayoutTest, PointsFindTheNearestCaretPosition) {
  const Fixture mono("DejaVuSansMono.ttf", 20.48f);
  const float a = MonoAdvance * 20.48f, h = (Ascent + Descent) * 20.48f;
  const auto layout = mono.Layout("ab cd\n\xc3\xa9" "f\n", 1000);
  const struct {
    float x, y;
    std::uint32_t expected;
  } cases[] = {
      {0.4f * a, 1, 0},   {0.6f * a, 1, 1},    {-5, -5, 0},        {1000, 1, 5},  // not past the break
      {0.6f * a, h + 1, 8}, {1000, h + 1, 9},  {1000, 2 * h + 1, 10}, {3 * a, 10000, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    EXPECT_EQ(layout->HitTestPoint(c.x, c.y), c.expected);
  }
}

TEST(TextLayoutTest, RangesGiveOneBoxPerLine) {
  const Fixture mono("DejaVuSansMono.ttf", 20.48f);
  const float a = MonoAdvance * 20.48f, h = (Ascent + Descent) * 20.48f;
  const auto layout = mono.Layout("ab cd\n\xc3\xa9" "f", 1000);
  const auto near = [](const HitTestMetrics& box, const HitTestMetrics& expected) {
    EXPECT_EQ(box.textPosition, expected.textPosition);
    EXPECT_EQ(box.length, expected.length);
    EXPECT_NEAR(box.left, expected.left, 1e-3);
    EXPECT_NEAR(box.top, expected.top, 1e-3);
    EXPECT_NEAR(box.width, expected.width, 1e-3);
    EXPECT_NEAR(box.height, expected.height, 1e-3);
  };
  // The arguments are a start and a length, so this covers bytes 1 to 7. The first box has five
  // bytes but is only four characters wide, since the break has no width.
  const auto boxes = layout->HitTestTextRange(1, 7);
  ASSERT_EQ(boxes.size(), 2u);
  near(boxes[0], {1, 5, a, 0, 4 * a, h});  // its line break included
  near(boxes[1], {6, 2, 0, h, a, h});
  // An end inside "é" moves to its start: the range stops at the line break.
  EXPECT_EQ(layout->HitTestTextRange(1, 6).size(), 1u);
  const auto all = layout->HitTestTextRange(0, 1000);
  ASSERT_EQ(all.size(), 2u);
  near(all[1], {6, 3, 0, h, 2 * a, h});
  // An empty range still gives one box, with no width, where the caret would stand.
  const auto empty = layout->HitTestTextRange(2, 0);
  ASSERT_EQ(empty.size(), 1u);
  near(empty[0], {2, 0, 2 * a, 0, 0, h});
}

TEST(TextLayoutTest, CaretsInARightToLeftRunCountFromItsRight) {
  const Fixture sans("DejaVuSans.ttf", 20);
  const auto layout = sans.Layout("a\xd7\x90\xd7\x91", 1000);  // "a", then Hebrew alef and bet
  const auto drawn = Drawn(*layout);
  ASSERT_EQ(drawn.runs.size(), 2u);
  const float runLeft = drawn.runs[0].run.Width(), runRight = runLeft + drawn.runs[1].run.Width();
  // Glyph advances are in logical order, so the first is alef's although it is drawn at the far
  // right.
  const float alef = drawn.runs[1].run.glyphAdvances[0];
  // Position 1 is between "a" and alef and could be drawn at either end of the Hebrew run. The
  // layout takes the leading edge of the character after it, which for alef is on the right.
  EXPECT_NEAR(layout->HitTestTextPosition(1).left, runRight, 1e-3);
  EXPECT_NEAR(layout->HitTestTextPosition(3).left, runRight - alef, 1e-3);
  EXPECT_EQ(layout->HitTestPoint(runRight - 1, 1), 1u);
  // The left half of alef is its trailing side.
  EXPECT_EQ(layout->HitTestPoint(runRight - alef / 2 + 1, 1), 1u);
  // Left of alef's middle the nearest edge is its trailing one, which is position 3, since alef
  // takes two bytes.
  EXPECT_EQ(layout->HitTestPoint(runRight - alef / 2 - 1, 1), 3u);
}

// A positive offset raises the text. With 5, the line grows above from 23.84 to 28.84 and its
// baseline moves down from 19.01 to 24.01, so the raised "b" stands at 19.01. With -5 the line
// grows below: the baseline stays at 19.01 and "b" stands at 24.01.
TEST(TextLayoutTest, ABaselineOffsetMovesItsTextAndTheLineMakesRoom) {
  const Fixture mono("DejaVuSansMono.ttf", 20.48f);
  const float ascent = Ascent * 20.48f, descent = Descent * 20.48f;
  for (const float offset : {5.0f, -5.0f}) {
    SCOPED_TRACE(offset);
    const auto layout = mono.Layout("ab", 1000);
    layout->SetBaselineOffset(offset, {1, 1});
    layout->SetUnderline(true, {1, 1});
    const LineMetrics line = layout->LineMetrics().front();
    EXPECT_NEAR(line.height, ascent + descent + std::abs(offset), 1e-3);
    EXPECT_NEAR(line.baseline, ascent + std::max(offset, 0.0f), 1e-3);
    const auto drawn = Drawn(*layout);
    ASSERT_EQ(drawn.runs.size(), 2u);
    EXPECT_NEAR(drawn.runs[0].origin.y, line.baseline, 1e-3);
    EXPECT_NEAR(drawn.runs[1].origin.y, line.baseline - offset, 1e-3);
    ASSERT_EQ(drawn.underlines.size(), 1u);
    // The underline moves with its text: it must lie below the shifted baseline of "b" and above
    // the end of its descent.
    EXPECT_LT(drawn.underlines[0].top, line.baseline - offset + descent);
    EXPECT_GT(drawn.underlines[0].top, line.baseline - offset);
  }
  EXPECT_THROW(mono.Layout("a", 10)->SetBaselineOffset(std::numeric_limits<float>::infinity(), {0, 1}),
               Platform::Graphics::GraphicsException);
}

// A bad byte, a zero byte and a character cut short each become one U+FFFD, and valid text passes
// unchanged. A layout refuses such input as it stands, so each result is also laid out to show
// that it is now accepted.
TEST(TextLayoutTest, OutsideTextIsMadeValidForALayout) {
  const std::string replacement = "\xef\xbf\xbd";
  const struct {
    std::string in, out;
  } cases[] = {
      {"plain \xc3\xa9", "plain \xc3\xa9"},
      {"a\xff" "b", "a" + replacement + "b"},
      {std::string("a\0b", 3), "a" + replacement + "b"},
      {"\xc3", replacement},  // cut short
      {"", ""},
  };
  const Fixture sans("DejaVuSans.ttf", 20);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.out);
    EXPECT_EQ(ValidText(c.in), c.out);
    EXPECT_NO_THROW(sans.Layout(ValidText(c.in), 100));
  }
}
