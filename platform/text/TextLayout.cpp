/*
 * Keeps a text with its box, paragraph settings and per-range character styles, and lays them out
 * lazily. Create validates its input before it constructs anything. Each setter changes one
 * setting and drops the cached result; Style does both for the range setters. Metrics, hit tests
 * and Draw read through LaidOut, which rebuilds the cache when it is empty. Byte positions from
 * callers first pass through CharacterBoundary, so the detail helpers receive character starts or
 * the text's end.
 */
#include "platform/text/TextLayout.h"

#include <glib.h>

#include <cmath>

#include "platform/graphics/GraphicsException.h"
#include "platform/text/detail/Checks.h"
#include "platform/text/detail/HitTest.h"
#include "platform/text/detail/LayoutEngine.h"
#include "platform/text/detail/StyleRuns.h"

namespace Platform::Text {
namespace {

void CheckExtent(float value) {
  // Zero passes. NaN and infinity are refused, so unbroken lines are asked for with NoWrap, not
  // with an infinite width.
  if (!std::isfinite(value) || value < 0) {
    throw Graphics::GraphicsException(Graphics::ErrorCode::InvalidArgument,
                                      "The layout's width and height must be finite and not negative");
  }
}

// The start of the character that holds byte `position`, or the text's end.
std::uint32_t CharacterBoundary(const std::string& text, std::uint64_t position) {
  // Continuation bytes have the form 10xxxxxx, so stepping back over them finds the character's
  // first byte; this relies on the text being valid UTF-8. In "aé" (61 C3 A9) position 2 moves
  // back to 1, while 3 or more gives the end, 3.
  if (position >= text.size()) return static_cast<std::uint32_t>(text.size());
  while (position > 0 && (static_cast<unsigned char>(text[position]) & 0xC0) == 0x80) --position;
  return static_cast<std::uint32_t>(position);
}

}  // namespace

TextLayout::TextLayout(std::string text, const TextFormat& format, float maxWidth, float maxHeight)
    : text_(std::move(text)),
      familyName_(format.FontFamilyName()),
      collection_(format.FontCollection()),
      stretch_(format.FontStretch()),
      localeName_(format.LocaleName()),
      maxWidth_(maxWidth),
      maxHeight_(maxHeight),
      alignment_(format.TextAlignment()),
      wrapping_(format.WordWrapping()),
      lineSpacing_(format.LineSpacing()) {
  // Size, weight and style have no members of their own: the format's values become the first
  // style of the whole text, and the range setters change them from there.
  detail::CharacterStyle initial;
  initial.fontSize = format.FontSize();
  initial.weight = format.FontWeight();
  initial.style = format.FontStyle();
  styles_ = std::make_unique<detail::StyleRuns>(static_cast<std::uint32_t>(text_.size()), initial);
}

// Defined here because the unique_ptr members need the complete StyleRuns and LaidOutText to
// delete them, and the header only declares those.
TextLayout::~TextLayout() = default;

std::shared_ptr<TextLayout> TextLayout::Create(std::string_view text,
                                               const std::shared_ptr<TextFormat>& format,
                                               float maxWidth, float maxHeight) {
  if (!format) throw Graphics::GraphicsException(Graphics::ErrorCode::InvalidArgument, "A layout needs a text format");
  // Positions are 32-bit byte counts; text of 2147483647 bytes or more is refused, which keeps the
  // casts of text_.size() lossless.
  if (text.size() >= std::numeric_limits<std::uint32_t>::max() / 2) {
    throw Graphics::GraphicsException(Graphics::ErrorCode::InvalidArgument, "The text is too long to lay out");
  }
  // Given an explicit length, g_utf8_validate also rejects NUL bytes.
  if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
    throw Graphics::GraphicsException(Graphics::ErrorCode::InvalidArgument, "The text is not valid UTF-8");
  }
  CheckExtent(maxWidth);
  CheckExtent(maxHeight);
  return std::shared_ptr<TextLayout>(new TextLayout(std::string(text), *format, maxWidth, maxHeight));
}

void TextLayout::MaxWidth(float value) {
  CheckExtent(value);
  maxWidth_ = value;
  // Any change that affects the layout must drop the cache, or queries would go on answering for
  // the old settings.
  laidOut_.reset();
}

void TextLayout::MaxHeight(float value) {
  CheckExtent(value);
  maxHeight_ = value;
  laidOut_.reset();
}

void TextLayout::TextAlignment(Text::TextAlignment value) {
  alignment_ = value;
  laidOut_.reset();
}

void TextLayout::WordWrapping(Text::WordWrapping value) {
  wrapping_ = value;
  laidOut_.reset();
}

void TextLayout::LineSpacing(const Text::LineSpacing& value) {
  detail::CheckLineSpacing(value);
  lineSpacing_ = value;
  laidOut_.reset();
}

template <class Change>
void TextLayout::Style(TextRange range, Change&& change) {
  // Both ends round down, so a range that stops inside a character leaves that character out: in
  // "aé", start 1 with length 1 gives 1 to 1, an empty range.
  const std::uint32_t start = CharacterBoundary(text_, range.startPosition);
  // Summed in 64 bits, so a huge length meaning "to the end" is clamped instead of wrapping round
  // to a small position.
  const std::uint32_t end = CharacterBoundary(text_, std::uint64_t{range.startPosition} + range.length);
  styles_->Apply(start, end, change);
  laidOut_.reset();
}

void TextLayout::SetFontSize(float size, TextRange range) {
  // Checks run before Style, so a rejected value changes neither the styles nor the cached layout.
  detail::CheckFontSize(size);
  Style(range, [&](detail::CharacterStyle& s) { s.fontSize = size; });
}

void TextLayout::SetFontWeight(FontWeight weight, TextRange range) {
  detail::CheckFontWeight(weight);
  Style(range, [&](detail::CharacterStyle& s) { s.weight = weight; });
}

void TextLayout::SetFontStyle(FontStyle style, TextRange range) {
  Style(range, [&](detail::CharacterStyle& s) { s.style = style; });
}

void TextLayout::SetUnderline(bool underline, TextRange range) {
  Style(range, [&](detail::CharacterStyle& s) { s.underline = underline; });
}

void TextLayout::SetStrikethrough(bool strikethrough, TextRange range) {
  Style(range, [&](detail::CharacterStyle& s) { s.strikethrough = strikethrough; });
}

void TextLayout::SetPairKerning(bool enabled, TextRange range) {
  Style(range, [&](detail::CharacterStyle& s) { s.pairKerning = enabled; });
}

void TextLayout::SetCharacterSpacing(float spacing, TextRange range) {
  detail::CheckFinite(spacing, "The character spacing");
  Style(range, [&](detail::CharacterStyle& s) { s.characterSpacing = spacing; });
}

void TextLayout::SetBaselineOffset(float offset, TextRange range) {
  detail::CheckFinite(offset, "The baseline offset");
  Style(range, [&](detail::CharacterStyle& s) { s.baselineOffset = offset; });
}

const detail::LaidOutText& TextLayout::LaidOut() const {
  // If LayOut throws, the cache stays empty and the next query tries again. The returned reference
  // lasts only until a setter resets the cache.
  if (!laidOut_) {
    detail::LayoutInput input;
    input.text = text_;
    input.familyName = familyName_;
    input.collection = collection_.get();
    input.stretch = stretch_;
    input.localeName = localeName_;
    input.styles = styles_.get();
    input.maxWidth = maxWidth_;
    input.maxHeight = maxHeight_;
    input.alignment = alignment_;
    input.wrapping = wrapping_;
    input.lineSpacing = lineSpacing_;
    laidOut_ = std::make_unique<detail::LaidOutText>(detail::LayOut(input));
  }
  return *laidOut_;
}

TextMetrics TextLayout::Metrics() const { return LaidOut().metrics; }

std::vector<Text::LineMetrics> TextLayout::LineMetrics() const {
  std::vector<Text::LineMetrics> lines;
  // The metrics are copied out, so the caller's list outlives later changes to the layout.
  for (const auto& line : LaidOut().lines) lines.push_back(line.metrics);
  return lines;
}

HitTestMetrics TextLayout::HitTestTextPosition(std::uint32_t position) const {
  return detail::CaretAt(LaidOut(), CharacterBoundary(text_, position));
}

std::uint32_t TextLayout::HitTestPoint(float x, float y) const { return detail::PositionAt(LaidOut(), x, y); }

std::vector<HitTestMetrics> TextLayout::HitTestTextRange(std::uint32_t start, std::uint32_t length) const {
  return detail::RangeBoxes(LaidOut(), CharacterBoundary(text_, start),
                            CharacterBoundary(text_, std::uint64_t{start} + length));
}

void TextLayout::Draw(TextRenderer& renderer, Graphics::PointF origin) const {
  // The origin is added only on the way out. The cached layout stays in its own coordinates, so it
  // can be drawn at several origins without being laid out again.
  auto moved = [&](Graphics::RectF r) {
    return Graphics::RectF{r.left + origin.x, r.top + origin.y, r.right + origin.x, r.bottom + origin.y};
  };
  for (const auto& line : LaidOut().lines) {
    for (const auto& placed : line.runs) {
      renderer.DrawGlyphRun({placed.baselineOrigin.x + origin.x, placed.baselineOrigin.y + origin.y}, placed.run);
    }
    for (const auto& bar : line.underlines) renderer.DrawUnderline(moved(bar));
    for (const auto& bar : line.strikethroughs) renderer.DrawStrikethrough(moved(bar));
  }
}

}  // namespace Platform::Text
