/*
 * Analyses one paragraph so that it can be shaped and broken into lines. The constructor copies
 * the text, indexes its characters, asks Pango for break attributes, and then Itemize joins
 * neighbouring characters into segments. That order matters, because Itemize and Scripts rely on
 * the character index. Attributes, levels and scripts are indexed by character while segments hold
 * byte offsets, and the index converts between the two.
 */
#include "platform/text/detail/Paragraph.h"

#include <algorithm>

#include "platform/graphics/GraphicsException.h"
#include "platform/text/TextError.h"

namespace Platform::Text::detail {
namespace {

// Marks, joiners and spaces stay in the face before them when it has them, so a sequence is
// not split between fonts.
bool StaysWithPrevious(gunichar c) {
  switch (g_unichar_type(c)) {
    case G_UNICODE_NON_SPACING_MARK:
    case G_UNICODE_SPACING_MARK:
    case G_UNICODE_ENCLOSING_MARK:
    case G_UNICODE_FORMAT:
    case G_UNICODE_SPACE_SEPARATOR: return true;
    default: return false;
  }
}

}  // namespace

std::shared_ptr<const FontFace> FontChoice::Face(const CharacterStyle& style) const {
  // Match may come back empty-handed; turning that into an exception here means callers can use
  // the result without a check.
  auto face = source->Match(RequestFor(style));
  if (!face) {
    throw Graphics::GraphicsException(ErrorCode::NoFont,
                                      "The font collection holds no font for '" + std::string(family) + "'");
  }
  return face;
}

Paragraph::Paragraph(std::string_view text, std::uint32_t start, const StyleRuns& styles,
                     const FontChoice& fonts, PangoLanguage* language)
    : text_(text) {
  // A tab and a space are one byte each, so offsets still agree with the caller's text.
  std::replace(text_.begin(), text_.end(), '\t', ' ');
  const char* begin = text_.data();
  for (const char* p = begin; p < begin + text_.size(); p = g_utf8_next_char(p)) {
    starts_.push_back(static_cast<std::uint32_t>(p - begin));
  }
  // The closing entry lets character i always end at starts_[i + 1]. For "aé" the list is 0, 1, 3.
  starts_.push_back(static_cast<std::uint32_t>(text_.size()));
  // Pango fills one attribute more than there are characters, for the position after the last; the
  // closing entry of starts_ already makes the sizes match.
  attributes_.assign(starts_.size(), PangoLogAttr{});
  pango_get_log_attrs(text_.data(), static_cast<int>(text_.size()), -1, language, attributes_.data(),
                      static_cast<int>(attributes_.size()));
  Itemize(start, styles, fonts);
}

std::size_t Paragraph::CharacterAt(std::uint32_t offset) const {
  // Finds the first character starting after the offset and steps back one. With starts 0, 1, 3,
  // offset 2 lies inside character 1; the text's length answers CharacterCount().
  const auto it = std::upper_bound(starts_.begin(), starts_.end(), offset);
  return static_cast<std::size_t>(it - starts_.begin()) - 1;
}

void Paragraph::Itemize(std::uint32_t start, const StyleRuns& styles, const FontChoice& fonts) {
  PangoDirection direction = PANGO_DIRECTION_LTR;
  // Pango allocates one level per character, not per byte, and the array has to be released with
  // g_free.
  std::unique_ptr<guint8, decltype(&g_free)> levels(
      pango_log2vis_get_embedding_levels(text_.data(), static_cast<int>(text_.size()), &direction), &g_free);
  const std::vector<std::uint32_t> scripts = Scripts();

  std::shared_ptr<const FontFace> previous;
  for (std::size_t i = 0; i < CharacterCount(); ++i) {
    const CharacterStyle& style = styles.At(start + starts_[i]);
    const gunichar c = g_utf8_get_char(text_.data() + starts_[i]);
    Segment* last = segments_.empty() ? nullptr : &segments_.back();
    const bool sameStyle = last && last->style == style;
    std::shared_ptr<const FontFace> face;
    // `previous` is set whenever a segment exists, so sameStyle also guards the call on it. A
    // change of style forces a new choice, as the face may differ.
    if (sameStyle && StaysWithPrevious(c) && previous->GlyphIndex(c) != 0) {
      face = previous;
    } else {
      face = fonts.source->ForCharacter(fonts.RequestFor(style), c);
      // No face covers the character, so the style's own face takes it; if there is none either,
      // Face throws.
      if (!face) face = fonts.Face(style);
    }
    // Faces are compared by pointer, so a segment grows only while the very same face object comes
    // back.
    if (sameStyle && last->face == face && last->level == levels.get()[i] && last->scriptTag == scripts[i]) {
      last->end = starts_[i + 1];
    } else {
      segments_.push_back({starts_[i], starts_[i + 1], levels.get()[i], scripts[i], face, style});
    }
    previous = std::move(face);
  }
}

// Pango resolves common characters (spaces, digits, punctuation) to their neighbours' script.
std::vector<std::uint32_t> Paragraph::Scripts() const {
  std::vector<std::uint32_t> scripts(CharacterCount());
  std::unique_ptr<PangoScriptIter, decltype(&pango_script_iter_free)> it(
      pango_script_iter_new(text_.data(), static_cast<int>(text_.size())), &pango_script_iter_free);
  // A new iterator already stands on its first range, so the range is read before moving on.
  do {
    const char *from = nullptr, *to = nullptr;
    PangoScript script = PANGO_SCRIPT_COMMON;
    pango_script_iter_get_range(it.get(), &from, &to, &script);
    const auto tag = g_unicode_script_to_iso15924(static_cast<GUnicodeScript>(script));
    const auto end = static_cast<std::uint32_t>(to - text_.data());
    for (std::size_t i = CharacterAt(static_cast<std::uint32_t>(from - text_.data())); i < scripts.size() && starts_[i] < end; ++i) {
      scripts[i] = tag;
    }
  } while (pango_script_iter_next(it.get()));
  return scripts;
}

}  // namespace Platform::Text::detail
