/*
 * Turns styled text into positioned lines, shaping each non-empty paragraph twice. Run cuts the
 * text at line breaks; LayParagraph shapes whole segments just to measure characters for
 * BreakLines, then LayLine shapes each line's share afresh, orders it visually and places its runs
 * along x. Vertical positions stay relative to the baseline until Stack, which must come last
 * because it needs every line's extent. The methods share the current paragraph, replaced as Run
 * moves on, and two lists, lines and extents, that grow in step.
 */
#include "platform/text/detail/LayoutEngine.h"

#include <hb.h>
#include <pango/pango.h>

#include <algorithm>
#include <limits>
#include <numeric>
#include <optional>

#include "platform/graphics/GraphicsException.h"
#include "platform/text/TextError.h"
#include "platform/text/detail/Paragraph.h"
#include "platform/text/detail/LineBreaker.h"
#include "platform/text/detail/Shaper.h"

namespace Platform::Text::detail {
namespace {

using Graphics::PointF;
using Graphics::RectF;

// The part of one segment that falls on one line, with its own glyphs. Its segment is a copy, so
// LayLine can narrow the range and change the level without touching the paragraph.
struct Piece {
  Segment segment;
  ShapedGlyphs glyphs;
  bool trailingWhitespace = false;
};

// What a line's fonts ask of its height under default spacing.
struct LineExtent {
  float ascent = 0;
  float descent = 0;
  float lineGap = 0;
};

// Lengths of the line break that ends a paragraph at `at`, 0 for none.
std::uint32_t NewlineLength(std::string_view text, std::size_t at) {
  // Reading past the end yields 0, which matches no case, so the look-ahead for multi-byte breaks
  // needs no bounds checks of its own.
  const auto byte = [&](std::size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
  switch (byte(at)) {
    // CR LF counts as one break of two bytes; taken singly, the pair would produce an extra empty
    // line.
    case '\r': return byte(at + 1) == '\n' ? 2 : 1;
    case '\n':
    case '\v':
    case '\f': return 1;
    case 0xC2: return byte(at + 1) == 0x85 ? 2 : 0;  // next line
    case 0xE2:  // line and paragraph separators
      return byte(at + 1) == 0x80 && (byte(at + 2) == 0xA8 || byte(at + 2) == 0xA9) ? 3 : 0;
    default: return 0;
  }
}

// Unicode's rule L2: from the highest level down to the lowest odd one, reverse every
// sequence of pieces at that level or above.
std::vector<std::size_t> VisualOrder(const std::vector<Piece>& pieces) {
  std::vector<std::size_t> order(pieces.size());
  std::iota(order.begin(), order.end(), 0);
  // With no odd level, lowestOdd stays at 255 and the loop below never runs, leaving the logical
  // order.
  std::uint8_t highest = 0, lowestOdd = std::numeric_limits<std::uint8_t>::max();
  for (const Piece& p : pieces) {
    highest = std::max(highest, p.segment.level);
    if (p.segment.level % 2 == 1) lowestOdd = std::min(lowestOdd, p.segment.level);
  }
  // For levels 0 1 2 1, the pass at level 2 reverses a single piece and changes nothing; the pass
  // at level 1 reverses the last three, giving the order 0 3 2 1.
  for (int level = highest; level >= lowestOdd && level > 0; --level) {
    for (std::size_t i = 0; i < order.size();) {
      if (pieces[order[i]].segment.level < level) {
        ++i;
        continue;
      }
      std::size_t j = i;
      while (j < order.size() && pieces[order[j]].segment.level >= level) ++j;
      std::reverse(order.begin() + static_cast<std::ptrdiff_t>(i), order.begin() + static_cast<std::ptrdiff_t>(j));
      i = j;
    }
  }
  return order;
}

// Pixels per design unit: 16 for a face of 2048 units per em gives 1/128, so an ascent of 1536
// becomes 12.
float Scale(const FontFace& face, float emSize) {
  return emSize / static_cast<float>(face.Metrics().designUnitsPerEm);
}

LineExtent ExtentOf(const FontFace& face, float emSize) {
  const FontMetrics& m = face.Metrics();
  const float scale = Scale(face, emSize);
  return {static_cast<float>(m.ascent) * scale, static_cast<float>(m.descent) * scale,
          static_cast<float>(m.lineGap) * scale};
}

class Engine {
 public:
  explicit Engine(const LayoutInput& input)
      : in_(input), fonts_{&input.collection->Source(), input.familyName, input.stretch, input.localeName} {}

  LaidOutText Run() {
    // The C functions below need a terminated string, which a string_view does not promise; "und"
    // is the language tag for undetermined.
    const std::string locale(in_.localeName.empty() ? "und" : in_.localeName);
    language_ = pango_language_from_string(locale.c_str());
    hbLanguage_ = hb_language_from_string(locale.c_str(), -1);
    // The end of the text is tested after a paragraph is laid, so empty text still gets one line,
    // and "a\n" gets two: "a" with its newline, then an empty one at offset 2.
    for (std::size_t start = 0;;) {
      std::size_t end = start;
      std::uint32_t newline = 0;
      while (end < in_.text.size() && (newline = NewlineLength(in_.text, end)) == 0) ++end;
      LayParagraph(static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(end), newline);
      if (end >= in_.text.size()) break;
      start = end + newline;
    }
    return Stack();
  }

 private:
  void LayParagraph(std::uint32_t start, std::uint32_t end, std::uint32_t newline) {
    // An empty paragraph has no characters to shape or to take a height from, so it goes a
    // separate way.
    if (start == end) {
      LayEmptyLine(start, newline);
      return;
    }
    paragraph_.emplace(in_.text.substr(start, end - start), start, *in_.styles, fonts_, language_);
    paragraphStart_ = start;
    const Paragraph& p = *paragraph_;
    std::vector<BreakCharacter> breaks(p.CharacterCount());
    for (std::size_t i = 0; i < breaks.size(); ++i) {
      const PangoLogAttr& a = p.Attributes(i);
      breaks[i] = {0, a.is_line_break != 0, a.is_char_break != 0, a.is_white != 0};
    }
    for (const Segment& segment : p.Segments()) {
      const ShapedGlyphs shaped = Shape(Request(segment));
      for (std::size_t g = 0; g < shaped.glyphs.size(); ++g) {
        // The whole cluster's advance is charged to its first character. A ligature of three
        // characters therefore counts as its full width followed by two zeros.
        breaks[p.CharacterAt(shaped.clusters[g])].advance += shaped.advances[g];
      }
    }
    std::vector<std::uint32_t> starts = BreakLines(breaks, in_.maxWidth, in_.wrapping);
    // The character count closes the list, so each neighbouring pair is a line: 12 characters
    // broken at 7 give 0, 7, 12, hence [0, 7) and [7, 12). Only the last of these carries the
    // newline.
    starts.push_back(static_cast<std::uint32_t>(breaks.size()));
    for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
      const bool last = i + 2 == starts.size();
      LayLine(starts[i], starts[i + 1], last ? newline : 0, last);
    }
  }

  void LayEmptyLine(std::uint32_t at, std::uint32_t newline) {
    // With no runs to measure, the line takes its height from the style in force at this position.
    const CharacterStyle& style = in_.styles->At(at);
    PlacedLine line;
    line.metrics.length = newline;
    line.metrics.trailingWhitespaceLength = newline;
    line.metrics.newlineLength = newline;
    line.metrics.left = AlignedLeft(0);
    lines_.push_back(std::move(line));
    extents_.push_back(ExtentOf(*fonts_.Face(style), style.fontSize));
  }

  ShapeRequest Request(const Segment& segment) const {
    ShapeRequest r;
    // The whole paragraph goes along as context, and start and end count from its beginning. The
    // view and the face pointer borrow from the paragraph and the segment, so a request must not
    // outlive them.
    r.paragraph = paragraph_->Text();
    r.start = segment.start;
    r.end = segment.end;
    r.face = segment.face.get();
    r.emSize = segment.style.fontSize;
    r.rightToLeft = segment.level % 2 == 1;
    r.scriptTag = segment.scriptTag;
    r.language = hbLanguage_;
    r.pairKerning = segment.style.pairKerning;
    r.characterSpacing = segment.style.characterSpacing;
    return r;
  }

  // Characters [first, last) of the paragraph; whitespace at its end is laid out at the
  // paragraph's level (Unicode's rule L1) and left out of its width.
  void LayLine(std::size_t first, std::size_t last, std::uint32_t newline, bool lastInParagraph) {
    const Paragraph& p = *paragraph_;
    // On a line of nothing but whitespace this falls back to `first`; the text cut is then empty
    // and the width stays 0.
    std::size_t trailing = last;
    while (trailing > first && p.Attributes(trailing - 1).is_white) --trailing;
    const std::uint32_t lineStart = p.CharacterStart(first), whiteStart = p.CharacterStart(trailing),
                        lineEnd = p.CharacterStart(last);

    std::vector<Piece> pieces;
    enum class Run { Text, TrailingWhitespace };
    auto cut = [&](std::uint32_t from, std::uint32_t to, Run run) {
      const bool white = run == Run::TrailingWhitespace;
      for (const Segment& s : p.Segments()) {
        // The overlap of segment and range: a segment 3..9 cut to 5..12 leaves 5..9, and an empty
        // overlap adds no piece.
        const std::uint32_t a = std::max(s.start, from), b = std::min(s.end, to);
        if (a >= b) continue;
        Piece piece{s, {}, white};
        piece.segment.start = a;
        piece.segment.end = b;
        if (white) piece.segment.level = 0;
        // Shaping comes after the range and level are set, since Request reads both. Glyphs from
        // the measuring pass are not reused because a ligature or kerning pair may straddle the
        // line's edge.
        piece.glyphs = Shape(Request(piece.segment));
        pieces.push_back(std::move(piece));
      }
    };
    cut(lineStart, whiteStart, Run::Text);
    cut(whiteStart, lineEnd, Run::TrailingWhitespace);

    float width = 0;
    for (const Piece& piece : pieces) {
      if (!piece.trailingWhitespace) width += piece.glyphs.Width();
    }
    if (in_.alignment == TextAlignment::Justified && !lastInParagraph) {
      // This must precede placement, which reads the widened advances. A paragraph's last line
      // keeps its natural spacing.
      width += Justify(pieces, first, trailing, in_.maxWidth - width);
    }

    PlacedLine line;
    line.metrics.length = lineEnd - lineStart + newline;
    line.metrics.trailingWhitespaceLength = lineEnd - whiteStart + newline;
    line.metrics.newlineLength = newline;
    line.metrics.width = width;
    line.metrics.left = AlignedLeft(width);
    LineExtent extent;
    float x = line.metrics.left;
    // Pieces are placed from left to right, each starting where the one before it ended.
    for (std::size_t index : VisualOrder(pieces)) {
      Piece& piece = pieces[index];
      // Taken now because the advances are moved into the run further down.
      const float runWidth = piece.glyphs.Width();
      const FontFace& face = *piece.segment.face;
      const float emSize = piece.segment.style.fontSize;
      const LineExtent e = ExtentOf(face, emSize);
      const float raise = piece.segment.style.baselineOffset;
      // A raised run needs more room above the baseline and less below: ascent 12 and descent 4
      // raised by 3 ask for 15 and 1.
      extent = {std::max(extent.ascent, e.ascent + raise), std::max(extent.descent, e.descent - raise),
                std::max(extent.lineGap, e.lineGap)};
      if (!piece.trailingWhitespace) Decorate(line, piece.segment.style, face, emSize, x, runWidth);
      const bool rightToLeft = piece.segment.level % 2 == 1;
      std::vector<std::uint32_t> clusters = std::move(piece.glyphs.clusters);
      for (std::uint32_t& cluster : clusters) cluster += paragraphStart_;
      // A right-to-left run starts at its right edge, as its glyphs are kept in logical order and
      // advance leftwards. The y of -raise is relative to the baseline until Stack adds the line's
      // position.
      line.runs.push_back({PointF{rightToLeft ? x + runWidth : x, -raise},
                           GlyphRun{piece.segment.face, emSize, std::move(piece.glyphs.glyphs),
                                    std::move(piece.glyphs.advances), std::move(piece.glyphs.offsets),
                                    piece.segment.level},
                           paragraphStart_ + piece.segment.start, paragraphStart_ + piece.segment.end,
                           std::move(clusters)});
      x += runWidth;
    }
    lines_.push_back(std::move(line));
    extents_.push_back(extent);
  }

  // Widens the expandable spaces of characters [first, last) to share `extra`; answers what
  // was added.
  float Justify(std::vector<Piece>& pieces, std::size_t first, std::size_t last, float extra) const {
    // Covers a line that already fills or exceeds the width, which is never squeezed, and also a
    // NaN, for which the comparison is false.
    if (!(extra > 0)) return 0;
    const Paragraph& paragraph = *paragraph_;
    std::size_t spaces = 0;
    for (std::size_t i = first; i < last; ++i) spaces += paragraph.Attributes(i).is_expandable_space ? 1 : 0;
    if (spaces == 0) return 0;
    const float share = extra / static_cast<float>(spaces);
    for (Piece& p : pieces) {
      if (p.trailingWhitespace) continue;
      ForEachCluster(p.glyphs, [&](std::size_t, std::size_t lastGlyph) {
        if (paragraph.Attributes(paragraph.CharacterAt(p.glyphs.clusters[lastGlyph])).is_expandable_space) {
          p.glyphs.advances[lastGlyph] += share;
        }
      });
    }
    return extra;
  }

  static void Decorate(PlacedLine& line, const CharacterStyle& style, const FontFace& face,
                       float emSize, float x, float width) {
    const FontMetrics& m = face.Metrics();
    const float scale = Scale(face, emSize);
    auto bar = [&](std::int32_t position, std::int32_t thickness) {
      // Font positions count upwards while y grows downwards, hence the negation. At scale 0.01
      // and no baseline offset, position -100 with thickness 50 gives a bar from 1 to 1.5 below
      // the baseline.
      const float top = -static_cast<float>(position) * scale - style.baselineOffset;
      return RectF{x, top, x + width, top + static_cast<float>(thickness) * scale};
    };
    if (style.underline) line.underlines.push_back(bar(m.underlinePosition, m.underlineThickness));
    if (style.strikethrough) {
      line.strikethroughs.push_back(bar(m.strikethroughPosition, m.strikethroughThickness));
    }
  }

  // Trailing whitespace is not part of `width`, so it hangs past the aligned text. For a width of
  // 150 in 200, Trailing gives 50 and Center 25; a line wider than the layout gets a negative left
  // in both.
  float AlignedLeft(float width) const {
    switch (in_.alignment) {
      case TextAlignment::Trailing: return in_.maxWidth - width;
      case TextAlignment::Center: return (in_.maxWidth - width) / 2;
      case TextAlignment::Leading:
      case TextAlignment::Justified: break;
    }
    return 0;
  }

  // Puts the lines under each other and answers the whole.
  LaidOutText Stack() {
    // Uniform spacing ignores the fonts and gives every line the same height and baseline;
    // otherwise the largest extents on the line decide, with the line gap added to its height.
    const bool uniform = in_.lineSpacing.method == LineSpacingMethod::Uniform;
    LaidOutText out;
    TextMetrics& m = out.metrics;
    // Any real left edge is smaller, and Run lays at least one line, so this start value does not
    // survive the loop.
    m.left = std::numeric_limits<float>::max();
    float top = 0;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      PlacedLine& line = lines_[i];
      const LineExtent& e = extents_[i];
      line.metrics.top = top;
      line.metrics.height = uniform ? in_.lineSpacing.height : e.ascent + e.descent + e.lineGap;
      line.metrics.baseline = uniform ? in_.lineSpacing.baseline : e.ascent;
      const float baselineY = top + line.metrics.baseline;
      float full = 0;
      for (PlacedRun& run : line.runs) {
        run.baselineOrigin.y += baselineY;
        // Sums every run, trailing whitespace included, unlike the line's own width.
        full += run.run.Width();
      }
      for (auto* bars : {&line.underlines, &line.strikethroughs}) {
        for (RectF& bar : *bars) {
          bar.top += baselineY;
          bar.bottom += baselineY;
        }
      }
      top += line.metrics.height;
      m.left = std::min(m.left, line.metrics.left);
      m.width = std::max(m.width, line.metrics.width);
      m.widthIncludingTrailingWhitespace = std::max(m.widthIncludingTrailingWhitespace, full);
    }
    m.height = top;
    m.layoutWidth = in_.maxWidth;
    m.layoutHeight = in_.maxHeight;
    m.lineCount = static_cast<std::uint32_t>(lines_.size());
    // This empties the engine's list, so the count is taken first and an engine serves for a
    // single Run.
    out.lines = std::move(lines_);
    return out;
  }

  const LayoutInput& in_;
  FontChoice fonts_;
  PangoLanguage* language_ = nullptr;
  hb_language_t hbLanguage_ = nullptr;
  // Request, LayLine and Justify read this, so it must be set before any of them is called.
  std::optional<Paragraph> paragraph_;
  std::uint32_t paragraphStart_ = 0;

  std::vector<PlacedLine> lines_;
  // Entry i belongs to lines_[i]; whoever adds a line must add its extent too.
  std::vector<LineExtent> extents_;
};

}  // namespace

LaidOutText LayOut(const LayoutInput& input) { return Engine(input).Run(); }

}  // namespace Platform::Text::detail
