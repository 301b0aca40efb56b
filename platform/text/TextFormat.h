#pragma once

#include <memory>
#include <string>

#include "platform/runtime/Object.h"
#include "platform/text/FontCollection.h"
#include "platform/text/TextTypes.h"

namespace Platform::Text {

// The font and paragraph settings a layout starts from. A layout copies them when it is made,
// so changing the format later changes only the layouts made after.
class TextFormat final : public Runtime::Object {
 public:
  // A null collection means the system's fonts. Fails with InvalidArgument for a size that is
  // not positive and finite, or a weight outside 1 to 999.
  static std::shared_ptr<TextFormat> Create(std::string familyName,
                                            std::shared_ptr<Text::FontCollection> collection,
                                            Text::FontWeight weight, Text::FontStyle style,
                                            Text::FontStretch stretch, float fontSize,
                                            std::string localeName);

  const std::string& FontFamilyName() const { return familyName_; }
  const std::shared_ptr<Text::FontCollection>& FontCollection() const { return collection_; }
  Text::FontWeight FontWeight() const { return weight_; }
  Text::FontStyle FontStyle() const { return style_; }
  Text::FontStretch FontStretch() const { return stretch_; }
  float FontSize() const { return fontSize_; }
  const std::string& LocaleName() const { return localeName_; }

  Text::WordWrapping WordWrapping() const { return wrapping_; }
  void WordWrapping(Text::WordWrapping value) { wrapping_ = value; }
  Text::TextAlignment TextAlignment() const { return alignment_; }
  void TextAlignment(Text::TextAlignment value) { alignment_ = value; }
  const Text::LineSpacing& LineSpacing() const { return lineSpacing_; }
  // Fails with InvalidArgument for a negative or non-finite height or baseline.
  void LineSpacing(const Text::LineSpacing& value);

 private:
  TextFormat() = default;

  std::string familyName_;
  std::shared_ptr<Text::FontCollection> collection_;
  Text::FontWeight weight_ = Text::FontWeight::Normal;
  Text::FontStyle style_ = Text::FontStyle::Normal;
  Text::FontStretch stretch_ = Text::FontStretch::Normal;
  float fontSize_ = 0;
  std::string localeName_;
  Text::WordWrapping wrapping_ = Text::WordWrapping::Wrap;
  Text::TextAlignment alignment_ = Text::TextAlignment::Leading;
  Text::LineSpacing lineSpacing_;
};

}  // namespace Platform::Text
