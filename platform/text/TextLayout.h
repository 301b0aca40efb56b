#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/Types.h"
#include "platform/runtime/Object.h"
#include "platform/text/TextFormat.h"
#include "platform/text/TextRenderer.h"
#include "platform/text/TextTypes.h"

namespace Platform::Text {

namespace detail {
class StyleRuns;
struct LaidOutText;
}

// A UTF-8 text laid out in a box: broken into lines no wider than the maximum width (the
// maximum height is kept and reported, never cut to), aligned, and styled by range. Laid out
// again on the first query after a change. One thread at a time.
class TextLayout final : public Runtime::Object {
 public:
  // Copies the format's settings. Fails with InvalidArgument for text that is not valid UTF-8
  // (or holds a NUL) and for a negative or non-finite box.
  static std::shared_ptr<TextLayout> Create(std::string_view text,
                                            const std::shared_ptr<TextFormat>& format,
                                            float maxWidth, float maxHeight);
  ~TextLayout() override;

  const std::string& Text() const { return text_; }
  float MaxWidth() const { return maxWidth_; }
  void MaxWidth(float value);
  float MaxHeight() const { return maxHeight_; }
  void MaxHeight(float value);
  Text::TextAlignment TextAlignment() const { return alignment_; }
  void TextAlignment(Text::TextAlignment value);
  Text::WordWrapping WordWrapping() const { return wrapping_; }
  void WordWrapping(Text::WordWrapping value);
  const Text::LineSpacing& LineSpacing() const { return lineSpacing_; }
  void LineSpacing(const Text::LineSpacing& value);

  // Range setters clamp the range to the text; an end inside a character moves to its start.
  void SetFontSize(float size, TextRange range);
  void SetFontWeight(FontWeight weight, TextRange range);
  void SetFontStyle(FontStyle style, TextRange range);
  void SetUnderline(bool underline, TextRange range);
  void SetStrikethrough(bool strikethrough, TextRange range);
  void SetPairKerning(bool enabled, TextRange range);
  // Extra advance after each character (negative narrows, never below nothing).
  void SetCharacterSpacing(float spacing, TextRange range);
  // Raises the text above the line's baseline (lowers it when negative); the line grows to hold it.
  void SetBaselineOffset(float offset, TextRange range);

  TextMetrics Metrics() const;
  std::vector<Text::LineMetrics> LineMetrics() const;
  // The caret before the character at `position` (the text's end past it), on the line that
  // holds that character.
  HitTestMetrics HitTestTextPosition(std::uint32_t position) const;
  // The caret position nearest to a point in the layout, at a character boundary: a point above
  // or below the text takes the first or last line, one beside a line its start or end.
  std::uint32_t HitTestPoint(float x, float y) const;
  // One box for each line the range touches, in line order; the range is clamped to the text.
  std::vector<HitTestMetrics> HitTestTextRange(std::uint32_t start, std::uint32_t length) const;
  // Hands every glyph run, underline and strikethrough to `renderer`, the layout's top left at
  // `origin`.
  void Draw(TextRenderer& renderer, Graphics::PointF origin = {}) const;

 private:
  TextLayout(std::string text, const TextFormat& format, float maxWidth, float maxHeight);
  template <class Change>
  void Style(TextRange range, Change&& change);
  const detail::LaidOutText& LaidOut() const;

  std::string text_;
  std::string familyName_;
  std::shared_ptr<FontCollection> collection_;
  FontStretch stretch_;
  std::string localeName_;
  float maxWidth_;
  float maxHeight_;
  Text::TextAlignment alignment_;
  Text::WordWrapping wrapping_;
  Text::LineSpacing lineSpacing_;
  std::unique_ptr<detail::StyleRuns> styles_;
  mutable std::unique_ptr<detail::LaidOutText> laidOut_;
};

}  // namespace Platform::Text
