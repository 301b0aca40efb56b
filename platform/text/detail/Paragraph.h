#pragma once

#include <pango/pango.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/FontFace.h"
#include "platform/text/detail/FontSource.h"
#include "platform/text/detail/StyleRuns.h"

typedef const struct hb_language_impl_t* hb_language_t;

namespace Platform::Text::detail {

// Text that shares its face, style, bidi level and script; offsets count from the paragraph.
struct Segment {
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  std::uint8_t level = 0;
  std::uint32_t scriptTag = 0;  // ISO 15924
  std::shared_ptr<const FontFace> face;
  CharacterStyle style;
};

// What chooses the faces of a layout's text.
struct FontChoice {
  FontSource* source = nullptr;
  std::string_view family;
  FontStretch stretch = FontStretch::Normal;
  std::string_view locale;

  FontRequest RequestFor(const CharacterStyle& style) const {
    return {family, style.weight, style.style, stretch, locale};
  }
  // The face for text in `style`; fails with NoFont when the collection is empty.
  std::shared_ptr<const FontFace> Face(const CharacterStyle& style) const;
};

// One paragraph of a layout: its characters, where lines may break between them, and its
// segments. Tabs are shaped as spaces rather than as the missing glyph.
class Paragraph {
 public:
  // `start` is where the paragraph begins in the text `styles` cover.
  Paragraph(std::string_view text, std::uint32_t start, const StyleRuns& styles,
            const FontChoice& fonts, PangoLanguage* language);

  const std::string& Text() const { return text_; }
  std::size_t CharacterCount() const { return starts_.size() - 1; }
  // The byte offset of character `i`; the paragraph's length for i == CharacterCount().
  std::uint32_t CharacterStart(std::size_t i) const { return starts_[i]; }
  // The character holding byte `offset`.
  std::size_t CharacterAt(std::uint32_t offset) const;
  const PangoLogAttr& Attributes(std::size_t i) const { return attributes_[i]; }
  const std::vector<Segment>& Segments() const { return segments_; }

 private:
  void Itemize(std::uint32_t start, const StyleRuns& styles, const FontChoice& fonts);
  std::vector<std::uint32_t> Scripts() const;

  std::string text_;
  std::vector<std::uint32_t> starts_;
  std::vector<PangoLogAttr> attributes_;
  std::vector<Segment> segments_;
};

}  // namespace Platform::Text::detail
