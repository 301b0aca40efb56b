/*
 * Builds a format from checked values and guards later changes to its line spacing.
 */
#include "platform/text/TextFormat.h"

#include "platform/text/detail/Checks.h"

namespace Platform::Text {

std::shared_ptr<TextFormat> TextFormat::Create(std::string familyName,
                                               std::shared_ptr<Text::FontCollection> collection,
                                               Text::FontWeight weight, Text::FontStyle style,
                                               Text::FontStretch stretch, float fontSize,
                                               std::string localeName) {
  detail::CheckFontSize(fontSize);
  detail::CheckFontWeight(weight);
  // The private constructor rules out std::make_shared.
  std::shared_ptr<TextFormat> format(new TextFormat());
  format->familyName_ = std::move(familyName);
  // The null case is settled here, so a layout can copy the collection without a fallback of its
  // own.
  format->collection_ = collection ? std::move(collection) : Text::FontCollection::System();
  format->weight_ = weight;
  format->style_ = style;
  format->stretch_ = stretch;
  format->fontSize_ = fontSize;
  format->localeName_ = std::move(localeName);
  return format;
}

void TextFormat::LineSpacing(const Text::LineSpacing& value) {
  // Checked before the assignment, so a rejected value leaves the old spacing in place.
  detail::CheckLineSpacing(value);
  lineSpacing_ = value;
}

}  // namespace Platform::Text
