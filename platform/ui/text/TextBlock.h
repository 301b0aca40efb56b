#pragma once

#include <memory>
#include <string>

#include "platform/text/TextTypes.h"
#include "platform/ui/core/FrameworkElement.h"
#include "platform/ui/text/Inline.h"
#include "platform/ui/text/TextAlignment.h"
#include "platform/ui/text/TextWrapping.h"

namespace Platform::Text {
class TextLayout;
}

namespace Platform::UI {

class Brush;

// Shows a text, given as Text or as inlines (runs and line breaks; Text then reads their text),
// laid out by the text layer in the system's fonts. Its size is the laid-out text's, up to whole
// pixels: as wide as its widest line (wrapped to the width it is offered when it wraps) and as
// tall as its lines.
class TextBlock : public FrameworkElement {
 public:
  TextBlock();
  ~TextBlock() override;

  // Setting it replaces the inlines.
  std::string Text() const;
  void Text(std::string value);
  std::string FontFamily() const;
  void FontFamily(std::string value);
  double FontSize() const;
  void FontSize(double value);
  Platform::Text::FontWeight FontWeight() const;
  void FontWeight(Platform::Text::FontWeight value);
  Platform::Text::FontStyle FontStyle() const;
  void FontStyle(Platform::Text::FontStyle value);
  // Null draws black.
  std::shared_ptr<Brush> Foreground() const;
  void Foreground(std::shared_ptr<Brush> value);
  UI::TextWrapping TextWrapping() const;
  void TextWrapping(UI::TextWrapping value);
  UI::TextAlignment TextAlignment() const;
  void TextAlignment(UI::TextAlignment value);

  static const DependencyProperty& TextProperty();
  static const DependencyProperty& FontFamilyProperty();
  static const DependencyProperty& FontSizeProperty();
  static const DependencyProperty& FontWeightProperty();
  static const DependencyProperty& FontStyleProperty();
  static const DependencyProperty& ForegroundProperty();
  static const DependencyProperty& TextWrappingProperty();
  static const DependencyProperty& TextAlignmentProperty();

  InlineCollection& Inlines() { return inlines_; }

  // The layout the text is measured and drawn with; made again only when the text or a font or
  // paragraph property changes, and laid out in the width of the last measure or arrange.
  std::shared_ptr<const Platform::Text::TextLayout> Layout();

 protected:
  Size MeasureOverride(Size availableSize) override;
  Size ArrangeOverride(Size finalSize) override;
  void OnPropertyChanged(const DependencyPropertyChangedEventArgs& args) override;

 private:
  void OnInlinesChanged();
  Platform::Text::TextLayout& CurrentLayout();

  InlineCollection inlines_;
  // Text being set from the inlines, which keeps them.
  bool followingInlines_ = false;
  std::shared_ptr<Platform::Text::TextLayout> layout_;
};

}  // namespace Platform::UI
