/*
 * Keeps a block's text, its inlines and its text layout in step. An edit to the inlines rewrites
 * Text, while assigning Text directly empties the inlines; followingInlines_ marks which of the
 * two is leading, so that neither change sets off the other. A change to the text, font, wrapping
 * or alignment drops the cached layout, and CurrentLayout builds it again at the next use. Measure
 * and arrange then set the width on that one shared layout. The rest registers the types and lets
 * markup add strings or inlines as content.
 */
#include "platform/ui/text/TextBlock.h"

#include <cmath>
#include <limits>

#include "platform/text/FontCollection.h"
#include "platform/text/TextFormat.h"
#include "platform/text/TextLayout.h"
#include "platform/text/ValidText.h"
#include "platform/ui/media/Brush.h"
#include "platform/ui/core/ContentPropertyAttribute.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/text/Run.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/markup/XamlMembers.h"

namespace Platform::UI {

namespace {

constexpr auto kMeasure = PropertyOptions::AffectsMeasure;

// A value other than the two wrapping ones falls back to a single unwrapped line.
Platform::Text::WordWrapping WordWrappingOf(UI::TextWrapping wrapping) {
  switch (wrapping) {
    case UI::TextWrapping::Wrap: return Platform::Text::WordWrapping::Wrap;
    case UI::TextWrapping::WrapWholeWords: return Platform::Text::WordWrapping::WholeWord;
    default: return Platform::Text::WordWrapping::NoWrap;
  }
}

// Start and End need no cases, being the same values as Left and Right. Left and DetectFromContent
// both take the default, Leading.
Platform::Text::TextAlignment AlignmentOf(UI::TextAlignment alignment) {
  switch (alignment) {
    case UI::TextAlignment::Center: return Platform::Text::TextAlignment::Center;
    case UI::TextAlignment::Right: return Platform::Text::TextAlignment::Trailing;
    case UI::TextAlignment::Justify: return Platform::Text::TextAlignment::Justified;
    default: return Platform::Text::TextAlignment::Leading;
  }
}

// The layer takes only finite widths; a width past what a float holds is no limit at all.
float LayoutWidth(double width) {
  constexpr double widest = std::numeric_limits<float>::max();
  // Infinity and NaN both fail isfinite and become the widest float, and a negative width becomes
  // 0: -5 gives 0, 120.5 stays 120.5. The comparison comes before the cast, so no value outside a
  // float's range is converted.
  return std::isfinite(width) && width < widest ? static_cast<float>(std::max(0.0, width)) : static_cast<float>(widest);
}

}  // namespace

// The options decide how much work a change causes: the text, font and wrapping properties alter
// the size and so ask for a measure, the alignment moves lines within the given width and asks for
// an arrange, and the brush asks for drawing alone.
PLATFORM_UI_PROPERTY(TextBlock, std::string, Text, PropertyMetadata(std::string(), kMeasure | PropertyOptions::AffectsRender))
PLATFORM_UI_PROPERTY(TextBlock, std::string, FontFamily, PropertyMetadata(std::string("Sans"), kMeasure | PropertyOptions::AffectsRender))
PLATFORM_UI_PROPERTY(TextBlock, double, FontSize, PropertyMetadata(14.0, kMeasure | PropertyOptions::AffectsRender))
PLATFORM_UI_PROPERTY(TextBlock, Platform::Text::FontWeight, FontWeight,
                     PropertyMetadata(Platform::Text::FontWeight::Normal, kMeasure | PropertyOptions::AffectsRender))
PLATFORM_UI_PROPERTY(TextBlock, Platform::Text::FontStyle, FontStyle,
                     PropertyMetadata(Platform::Text::FontStyle::Normal, kMeasure | PropertyOptions::AffectsRender))
PLATFORM_UI_PROPERTY(TextBlock, std::shared_ptr<Brush>, Foreground, PropertyMetadata(Runtime::Value(), PropertyOptions::AffectsRender))
PLATFORM_UI_PROPERTY(TextBlock, UI::TextWrapping, TextWrapping, PropertyMetadata(UI::TextWrapping::NoWrap, kMeasure | PropertyOptions::AffectsRender))
PLATFORM_UI_PROPERTY(TextBlock, UI::TextAlignment, TextAlignment,
                     PropertyMetadata(UI::TextAlignment::Left, PropertyOptions::AffectsArrange | PropertyOptions::AffectsRender))

TextBlock::TextBlock() : inlines_([this] { OnInlinesChanged(); }) {}
TextBlock::~TextBlock() = default;

// Copies the inlines' joined text into Text. The flag is up during the assignment, so
// OnPropertyChanged still drops the layout but leaves the inlines in place.
void TextBlock::OnInlinesChanged() {
  if (followingInlines_) return;  // Text is clearing them
  followingInlines_ = true;
  Text(inlines_.PlainText());
  followingInlines_ = false;
}

void TextBlock::OnPropertyChanged(const DependencyPropertyChangedEventArgs& args) {
  FrameworkElement::OnPropertyChanged(args);
  const auto& property = args.Property();
  // Text was assigned from outside, so the old inlines no longer describe it. Without the flag,
  // clearing them would bring OnInlinesChanged to write the emptied list's text over the value
  // just assigned.
  if (&property == &TextProperty() && !followingInlines_) {
    followingInlines_ = true;
    inlines_.Clear();
    followingInlines_ = false;
  }
  // Foreground is absent because the layout holds no colour; a new brush keeps the cached layout.
  if (&property == &TextProperty() || &property == &FontFamilyProperty() || &property == &FontSizeProperty() ||
      &property == &FontWeightProperty() || &property == &FontStyleProperty() || &property == &TextWrappingProperty() ||
      &property == &TextAlignmentProperty())
    layout_.reset();
}

// Builds the layout on first use after a reset. It starts at the unbounded width, so a caller that
// needs lines broken or aligned to a width must set MaxWidth afterwards, as measure and arrange
// do.
Platform::Text::TextLayout& TextBlock::CurrentLayout() {
  if (!layout_) {
    auto format = Platform::Text::TextFormat::Create(FontFamily(), Platform::Text::FontCollection::System(), FontWeight(),
                                                     FontStyle(), Platform::Text::FontStretch::Normal,
                                                     static_cast<float>(FontSize()), std::string());
    format->WordWrapping(WordWrappingOf(TextWrapping()));
    format->TextAlignment(AlignmentOf(TextAlignment()));
    layout_ = Platform::Text::TextLayout::Create(Platform::Text::ValidText(Text()), format, LayoutWidth(INFINITY), 0);
  }
  return *layout_;
}

// CurrentLayout runs first because layout_ is null after a reset. The caller shares the block's
// own object: later passes change its width, while a property change leaves the caller holding the
// old layout.
std::shared_ptr<const Platform::Text::TextLayout> TextBlock::Layout() {
  CurrentLayout();
  return layout_;
}

// The width must be set before the metrics are read, since wrapping depends on it. Metrics of
// 100.2 by 18.4 yield a size of 101 by 19.
Size TextBlock::MeasureOverride(Size availableSize) {
  auto& layout = CurrentLayout();
  layout.MaxWidth(LayoutWidth(availableSize.Width));
  auto metrics = layout.Metrics();
  // Up to whole pixels: layout rounding to the nearest would cut the text, and a wrapped text
  // arranged narrower than it measured would break its lines again.
  return {std::ceil(metrics.width), std::ceil(metrics.height)};
}

// Sets the width again because the final one can differ from the one measured with. After a
// measure with infinite width, centred text would otherwise be centred in the widest float instead
// of in the block.
Size TextBlock::ArrangeOverride(Size finalSize) {
  // Aligned within the width the block was given.
  CurrentLayout().MaxWidth(LayoutWidth(finalSize.Width));
  return finalSize;
}

}  // namespace Platform::UI

namespace {
// The constant exists to run the lambda during static initialization, which registers the
// collection without a call from elsewhere.
const bool g_textBlockMembers = [] {
  using Platform::Runtime::Object;
  using Platform::Runtime::Value;
  using namespace Platform::UI;
  XamlMembers::RegisterCollection(typeid(TextBlock), "Inlines", [](Object& owner, const Value& item) {
    auto& block = dynamic_cast<TextBlock&>(owner);
    // A bare string in markup is wrapped in a Run, so the collection holds inlines alone.
    if (auto text = item.TryGet<std::string>()) {
      auto run = std::make_shared<Run>();
      run->Text(*text);
      block.Inlines().Append(std::move(run));
      return;
    }
    // The type is checked before the conversion, so an unsuitable item raises this message and
    // nothing is appended.
    if (!item.Is<std::shared_ptr<Inline>>()) throw Platform::Runtime::InvalidCastException("The item is not an inline.");
    block.Inlines().Append(item.As<std::shared_ptr<Inline>>());
  });
  return true;
}();
}  // namespace

PLATFORM_TYPE(Platform::Text::FontWeight) {
  using Platform::Text::FontWeight;
  type.Member("Thin", FontWeight::Thin);
  type.Member("ExtraLight", FontWeight::ExtraLight);
  type.Member("Light", FontWeight::Light);
  type.Member("SemiLight", FontWeight::SemiLight);
  type.Member("Normal", FontWeight::Normal);
  type.Member("Medium", FontWeight::Medium);
  type.Member("SemiBold", FontWeight::SemiBold);
  type.Member("Bold", FontWeight::Bold);
  type.Member("ExtraBold", FontWeight::ExtraBold);
  type.Member("Black", FontWeight::Black);
  type.Member("ExtraBlack", FontWeight::ExtraBlack);
}

PLATFORM_TYPE(Platform::Text::FontStyle) {
  using Platform::Text::FontStyle;
  type.Member("Normal", FontStyle::Normal);
  type.Member("Oblique", FontStyle::Oblique);
  type.Member("Italic", FontStyle::Italic);
}

PLATFORM_TYPE(Platform::UI::TextWrapping) {
  using Platform::UI::TextWrapping;
  type.Member("NoWrap", TextWrapping::NoWrap);
  type.Member("Wrap", TextWrapping::Wrap);
  type.Member("WrapWholeWords", TextWrapping::WrapWholeWords);
}

PLATFORM_TYPE(Platform::UI::TextBlock) {
  using namespace Platform::UI;
  using T = TextBlock;
  // "Inlines" must stay the same name as the one given to RegisterCollection above, or content
  // would be directed to a collection that is not registered.
  type.Base<FrameworkElement>().Attribute(ContentPropertyAttribute("Inlines"));
  // The same name appears twice because getter and setter are overloads; the parameter types of
  // RegisterProperty pick one for each place.
  RegisterProperty(type, T::TextProperty(), &T::Text, &T::Text);
  RegisterProperty(type, T::FontFamilyProperty(), &T::FontFamily, &T::FontFamily);
  RegisterProperty(type, T::FontSizeProperty(), &T::FontSize, &T::FontSize);
  RegisterProperty(type, T::FontWeightProperty(), &T::FontWeight, &T::FontWeight);
  RegisterProperty(type, T::FontStyleProperty(), &T::FontStyle, &T::FontStyle);
  RegisterProperty(type, T::ForegroundProperty(), &T::Foreground, &T::Foreground);
  RegisterProperty(type, T::TextWrappingProperty(), &T::TextWrapping, &T::TextWrapping);
  RegisterProperty(type, T::TextAlignmentProperty(), &T::TextAlignment, &T::TextAlignment);
}
