#include "platform/text/detail/LayoutEngine.h"

#include <hb.h>
#include <pango/pango.h>

#include <algorithm>
#include <limits>
#include <numeric>

#include "platform/graphics/GraphicsException.h"
#include "platform/text/TextError.h"
#include "platform/text/detail/FontBackend.h"
#include "platform/text/detail/LineBreaker.h"
#include "platform/text/detail/Shaper.h"

namespace Platform::Text::detail {
namespace {

using Graphics::PointF;
using Graphics::RectF;

// Text that shares its font, style, bidi level and script; offsets count from the paragraph.
struct Segment {
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  std::uint8_t level = 0;
  std::uint32_t scriptTag = 0;
  hb_language_t language = nullptr;
  std::shared_ptr<const FontFace> face;
  CharacterStyle style;
};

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
  const auto byte = [&](std::size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
  switch (byte(at)) {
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
  std::uint8_t highest = 0, lowestOdd = std::numeric_limits<std::uint8_t>::max();
  for (const Piece& p : pieces) {
    highest = std::max(highest, p.segment.level);
    if (p.segment.level % 2 == 1) lowestOdd = std::min(lowestOdd, p.segment.level);
  }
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
  explicit Engine(const LayoutInput& input) : in_(input), backend_(input.collection->Backend()) {}

  LaidOutText Run() {
    auto lock = backend_.Lock();
    context_.reset(pango_font_map_create_context(backend_.Map()));
    language_ = pango_language_from_string(in_.localeName.empty() ? "und" : std::string(in_.localeName).c_str());
    pango_context_set_language(context_.get(), language_);
    pango_context_set_base_dir(context_.get(), PANGO_DIRECTION_LTR);
    PangoPtr<PangoFontDescription> description(pango_font_description_new());
    pango_font_description_set_family(description.get(), std::string(in_.familyName).c_str());
    pango_font_description_set_stretch(description.get(), ToPango(in_.stretch));
    pango_font_description_set_absolute_size(description.get(), 12 * PANGO_SCALE);
    pango_context_set_font_description(context_.get(), description.get());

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
  std::shared_ptr<const FontFace> FormatFace(const CharacterStyle& style) {
    auto face = backend_.LoadFace(context_.get(), in_.familyName, style.weight, style.style, in_.stretch);
    if (!face) {
      throw Graphics::GraphicsException(ErrorCode::NoFont, "The font collection holds no font for '" +
                                                               std::string(in_.familyName) + "'");
    }
    return face;
  }

  void LayParagraph(std::uint32_t start, std::uint32_t end, std::uint32_t newline) {
    if (start == end) {
      LayEmptyLine(start, newline);
      return;
    }
    // Tabs are shaped as spaces rather than as the missing glyph.
    paragraph_.assign(in_.text.substr(start, end - start));
    std::replace(paragraph_.begin(), paragraph_.end(), '\t', ' ');
    Itemize(start, end);
    ReadCharacters();

    std::vector<BreakCharacter> breaks(characterStarts_.size() - 1);
    for (std::size_t i = 0; i < breaks.size(); ++i) {
      breaks[i] = {0, attributes_[i].is_line_break != 0, attributes_[i].is_char_break != 0,
                   attributes_[i].is_white != 0};
    }
    for (const Segment& segment : segments_) {
      const ShapedGlyphs shaped = Shape(Request(segment, segment.start, segment.end, segment.level));
      for (std::size_t g = 0; g < shaped.glyphs.size(); ++g) {
        breaks[CharacterAt(shaped.clusters[g])].advance += shaped.advances[g];
      }
    }
    std::vector<std::uint32_t> starts = BreakLines(breaks, in_.maxWidth, in_.wrapping);
    starts.push_back(static_cast<std::uint32_t>(breaks.size()));
    for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
      const bool last = i + 2 == starts.size();
      LayLine(starts[i], starts[i + 1], last ? newline : 0, last);
    }
  }

  void LayEmptyLine(std::uint32_t at, std::uint32_t newline) {
    const CharacterStyle& style = in_.styles->At(at);
    PlacedLine line;
    line.metrics.length = newline;
    line.metrics.trailingWhitespaceLength = newline;
    line.metrics.newlineLength = newline;
    line.metrics.left = AlignedLeft(0);
    lines_.push_back(std::move(line));
    extents_.push_back(ExtentOf(*FormatFace(style), style.fontSize));
  }

  void Itemize(std::uint32_t start, std::uint32_t end) {
    PangoPtr<PangoAttrList> attributes(pango_attr_list_new());
    for (std::uint32_t at = start; at < end;) {
      const std::uint32_t runEnd = std::min(in_.styles->RunEnd(at), end);
      const CharacterStyle& style = in_.styles->At(at);
      for (PangoAttribute* a : {pango_attr_weight_new(ToPango(style.weight)), pango_attr_style_new(ToPango(style.style))}) {
        a->start_index = at;
        a->end_index = runEnd;
        pango_attr_list_insert(attributes.get(), a);
      }
      at = runEnd;
    }
    GList* items = pango_itemize_with_base_dir(context_.get(), PANGO_DIRECTION_LTR, in_.text.data(),
                                               static_cast<int>(start), static_cast<int>(end - start),
                                               attributes.get(), nullptr);
    segments_.clear();
    for (GList* l = items; l; l = l->next) {
      const auto* item = static_cast<const PangoItem*>(l->data);
      const auto itemStart = static_cast<std::uint32_t>(item->offset);
      const auto itemEnd = itemStart + static_cast<std::uint32_t>(item->length);
      for (std::uint32_t at = itemStart; at < itemEnd;) {
        const std::uint32_t pieceEnd = std::min(in_.styles->RunEnd(at), itemEnd);
        Segment segment;
        segment.start = at - start;
        segment.end = pieceEnd - start;
        segment.level = item->analysis.level;
        segment.scriptTag = g_unicode_script_to_iso15924(static_cast<GUnicodeScript>(item->analysis.script));
        segment.language = item->analysis.language
                               ? hb_language_from_string(pango_language_to_string(item->analysis.language), -1)
                               : nullptr;
        segment.style = in_.styles->At(at);
        segment.face = backend_.FaceFor(item->analysis.font, segment.style.weight, segment.style.style);
        if (!segment.face) segment.face = FormatFace(segment.style);
        segments_.push_back(std::move(segment));
        at = pieceEnd;
      }
    }
    g_list_free_full(items, [](gpointer item) { pango_item_free(static_cast<PangoItem*>(item)); });
  }

  void ReadCharacters() {
    characterStarts_.clear();
    const char* begin = paragraph_.data();
    const char* end = begin + paragraph_.size();
    for (const char* p = begin; p < end; p = g_utf8_next_char(p)) {
      characterStarts_.push_back(static_cast<std::uint32_t>(p - begin));
    }
    characterStarts_.push_back(static_cast<std::uint32_t>(paragraph_.size()));
    attributes_.assign(characterStarts_.size(), PangoLogAttr{});
    pango_get_log_attrs(paragraph_.data(), static_cast<int>(paragraph_.size()), -1, language_,
                        attributes_.data(), static_cast<int>(attributes_.size()));
  }

  std::size_t CharacterAt(std::uint32_t offset) const {
    const auto it = std::upper_bound(characterStarts_.begin(), characterStarts_.end(), offset);
    return static_cast<std::size_t>(it - characterStarts_.begin()) - 1;
  }

  ShapeRequest Request(const Segment& segment, std::uint32_t start, std::uint32_t end, std::uint8_t level) const {
    ShapeRequest r;
    r.paragraph = paragraph_;
    r.start = start;
    r.end = end;
    r.face = segment.face.get();
    r.emSize = segment.style.fontSize;
    r.rightToLeft = level % 2 == 1;
    r.scriptTag = segment.scriptTag;
    r.language = segment.language;
    r.pairKerning = segment.style.pairKerning;
    r.characterSpacing = segment.style.characterSpacing;
    return r;
  }

  // Characters [first, last) of the paragraph; whitespace at its end is laid out at the
  // paragraph's level (Unicode's rule L1) and left out of its width.
  void LayLine(std::size_t first, std::size_t last, std::uint32_t newline, bool lastInParagraph) {
    std::size_t trailing = last;
    while (trailing > first && attributes_[trailing - 1].is_white) --trailing;
    const std::uint32_t lineStart = characterStarts_[first], whiteStart = characterStarts_[trailing],
                        lineEnd = characterStarts_[last];

    std::vector<Piece> pieces;
    auto cut = [&](std::uint32_t from, std::uint32_t to, bool white) {
      for (const Segment& s : segments_) {
        const std::uint32_t a = std::max(s.start, from), b = std::min(s.end, to);
        if (a >= b) continue;
        Piece piece{s, {}, white};
        piece.segment.start = a;
        piece.segment.end = b;
        if (white) piece.segment.level = 0;
        piece.glyphs = Shape(Request(piece.segment, a, b, piece.segment.level));
        pieces.push_back(std::move(piece));
      }
    };
    cut(lineStart, whiteStart, false);
    cut(whiteStart, lineEnd, true);

    float width = 0;
    for (const Piece& p : pieces) {
      if (!p.trailingWhitespace) width += p.glyphs.Width();
    }
    if (in_.alignment == TextAlignment::Justified && !lastInParagraph) {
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
    for (std::size_t index : VisualOrder(pieces)) {
      Piece& p = pieces[index];
      const float runWidth = p.glyphs.Width();
      const FontFace& face = *p.segment.face;
      const float emSize = p.segment.style.fontSize;
      const LineExtent e = ExtentOf(face, emSize);
      extent = {std::max(extent.ascent, e.ascent), std::max(extent.descent, e.descent),
                std::max(extent.lineGap, e.lineGap)};
      if (!p.trailingWhitespace) Decorate(line, p.segment.style, face, emSize, x, runWidth);
      const bool rightToLeft = p.segment.level % 2 == 1;
      line.runs.push_back({PointF{rightToLeft ? x + runWidth : x, 0},
                           GlyphRun{p.segment.face, emSize, std::move(p.glyphs.glyphs),
                                    std::move(p.glyphs.advances), std::move(p.glyphs.offsets),
                                    p.segment.level}});
      x += runWidth;
    }
    lines_.push_back(std::move(line));
    extents_.push_back(extent);
  }

  // Widens the expandable spaces of characters [first, last) to share `extra`; answers what
  // was added.
  float Justify(std::vector<Piece>& pieces, std::size_t first, std::size_t last, float extra) const {
    if (!(extra > 0)) return 0;
    std::size_t spaces = 0;
    for (std::size_t i = first; i < last; ++i) spaces += attributes_[i].is_expandable_space ? 1 : 0;
    if (spaces == 0) return 0;
    const float share = extra / static_cast<float>(spaces);
    for (Piece& p : pieces) {
      if (p.trailingWhitespace) continue;
      ForEachCluster(p.glyphs, [&](std::size_t, std::size_t lastGlyph) {
        if (attributes_[CharacterAt(p.glyphs.clusters[lastGlyph])].is_expandable_space) {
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
      const float top = -static_cast<float>(position) * scale;
      return RectF{x, top, x + width, top + static_cast<float>(thickness) * scale};
    };
    if (style.underline) line.underlines.push_back(bar(m.underlinePosition, m.underlineThickness));
    if (style.strikethrough) {
      line.strikethroughs.push_back(bar(m.strikethroughPosition, m.strikethroughThickness));
    }
  }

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
    const bool uniform = in_.lineSpacing.method == LineSpacingMethod::Uniform;
    LaidOutText out;
    TextMetrics& m = out.metrics;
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
        run.baselineOrigin.y = baselineY;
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
    out.lines = std::move(lines_);
    return out;
  }

  const LayoutInput& in_;
  FontBackend& backend_;
  PangoPtr<PangoContext> context_;
  PangoLanguage* language_ = nullptr;

  std::string paragraph_;
  std::vector<Segment> segments_;
  std::vector<std::uint32_t> characterStarts_;  // one more than the characters: the end
  std::vector<PangoLogAttr> attributes_;

  std::vector<PlacedLine> lines_;
  std::vector<LineExtent> extents_;
};

}  // namespace

LaidOutText LayOut(const LayoutInput& input) { return Engine(input).Run(); }

}  // namespace Platform::Text::detail
