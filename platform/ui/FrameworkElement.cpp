/*
 * Gives an element its size, margin and alignment handling on top of UIElement's layout.
 * MeasureCore turns the offered space into a size for the content, calls MeasureOverride, and
 * keeps the unclipped answer in unclippedDesired_; ArrangeCore reads that field, so measuring has
 * to come first. Both passes get their size range from LimitsOf, which counts on
 * OnPropertyChanging having refused NaN limits and negative sizes. The remaining hooks turn
 * notifications from the base class into the public events, with the element itself as sender.
 */
#include "platform/ui/FrameworkElement.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/runtime/Exceptions.h"
#include "platform/ui/PropertyAccessors.h"
#include "platform/ui/SizeChangedEventArgs.h"
#include "platform/ui/TypeRegistration.h"

namespace Platform::UI {

namespace {

// NaN compares unequal to everything, itself included, so an unset Width or Height has to be
// tested with std::isnan.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Layout works in whole view pixels.
double RoundLayout(double value) { return std::round(value); }
Size RoundLayout(Size size) { return {RoundLayout(size.Width), RoundLayout(size.Height)}; }

// The range one dimension may take. LimitsOf returns min <= max, which std::clamp in MeasureCore
// requires.
struct Limits {
  double min;
  double max;
};

// An explicit size pins both limits, within MinWidth..MaxWidth; MinWidth wins over MaxWidth.
Limits LimitsOf(double size, double minimum, double maximum) {
  // With size 50 and limits 80..60, min(50, 60) is 50 and the minimum lifts it to 80, so a minimum
  // above the maximum needs no check elsewhere.
  double upper = std::max(std::min(std::isnan(size) ? kInfinity : size, maximum), minimum);
  // An unset size counts as 0 here and as infinity above, which leaves the range open: NaN within
  // 20..200 gives 20..200, while size 50 gives 50..50.
  double lower = std::max(std::min(upper, std::isnan(size) ? 0.0 : size), minimum);
  return {lower, upper};
}

// Returns how far the element moves into its slot along one axis. ArrangeCore casts both alignment
// enums to int for this, so their values have to keep the order the cases use.
double AlignmentOffset(double client, double ink, int alignment) {
  // 0 start, 1 centre, 2 end, 3 stretch; a stretched element larger than its slot starts at 0.
  if (alignment == 3 && ink > client) alignment = 0;
  // Centre, and stretch with room to spare, share the default: client 100 and ink 60 give 20. A
  // centred or end-aligned element larger than its slot gets a negative offset and sticks out
  // before it: client 60 and ink 100 give -20 centred, -40 at the end.
  switch (alignment) {
    case 0:
      return 0;
    case 2:
      return client - ink;
    default:
      return (client - ink) / 2;
  }
}

}  // namespace

// Width and Height default to NaN, meaning size to content, and the maximums to infinity, meaning
// no limit. The alignments affect only arranging, because MeasureCore never reads them.
PLATFORM_UI_PROPERTY(FrameworkElement, std::string, Name, PropertyMetadata(std::string()))
PLATFORM_UI_PROPERTY(FrameworkElement, Runtime::Value, Tag, PropertyMetadata())
PLATFORM_UI_PROPERTY(FrameworkElement, Runtime::Value, DataContext, PropertyMetadata(Runtime::Value(), PropertyOptions::Inherits))
PLATFORM_UI_PROPERTY(FrameworkElement, double, Width, PropertyMetadata(kNaN, PropertyOptions::AffectsMeasure))
PLATFORM_UI_PROPERTY(FrameworkElement, double, Height, PropertyMetadata(kNaN, PropertyOptions::AffectsMeasure))
PLATFORM_UI_PROPERTY(FrameworkElement, double, MinWidth, PropertyMetadata(0.0, PropertyOptions::AffectsMeasure))
PLATFORM_UI_PROPERTY(FrameworkElement, double, MinHeight, PropertyMetadata(0.0, PropertyOptions::AffectsMeasure))
PLATFORM_UI_PROPERTY(FrameworkElement, double, MaxWidth, PropertyMetadata(kInfinity, PropertyOptions::AffectsMeasure))
PLATFORM_UI_PROPERTY(FrameworkElement, double, MaxHeight, PropertyMetadata(kInfinity, PropertyOptions::AffectsMeasure))
PLATFORM_UI_PROPERTY(FrameworkElement, Thickness, Margin, PropertyMetadata(Thickness(), PropertyOptions::AffectsMeasure))
PLATFORM_UI_PROPERTY(FrameworkElement, UI::HorizontalAlignment, HorizontalAlignment,
                     PropertyMetadata(UI::HorizontalAlignment::Stretch, PropertyOptions::AffectsArrange))
PLATFORM_UI_PROPERTY(FrameworkElement, UI::VerticalAlignment, VerticalAlignment,
                     PropertyMetadata(UI::VerticalAlignment::Stretch, PropertyOptions::AffectsArrange))

FrameworkElement::FrameworkElement() = default;
FrameworkElement::~FrameworkElement() = default;

// Also null when the visual parent exists but is not a FrameworkElement.
std::shared_ptr<FrameworkElement> FrameworkElement::Parent() const {
  return std::dynamic_pointer_cast<FrameworkElement>(VisualParent());
}

std::shared_ptr<FrameworkElement> FrameworkElement::FindName(std::string_view name) {
  VerifyAccess();
  if (Name() == name) return std::static_pointer_cast<FrameworkElement>(shared_from_this());
  for (const auto& child : VisualChildren()) {
    // A child that is not a FrameworkElement is skipped together with everything below it.
    if (auto element = std::dynamic_pointer_cast<FrameworkElement>(child)) {
      if (auto found = element->FindName(name)) return found;
    }
  }
  return nullptr;
}

Size FrameworkElement::MeasureOverride(Size availableSize) {
  Size desired;
  for (const auto& child : VisualChildren()) {
    // DesiredSize is read only after Measure, which brings it up to date for this offer. Width and
    // height are maximised separately: children of 40x10 and 20x30 give 40x30.
    child->Measure(availableSize);
    desired.Width = std::max(desired.Width, child->DesiredSize().Width);
    desired.Height = std::max(desired.Height, child->DesiredSize().Height);
  }
  return desired;
}

Size FrameworkElement::ArrangeOverride(Size finalSize) {
  // All children get the same rectangle, starting at this element's own origin, so they overlap.
  for (const auto& child : VisualChildren()) child->Arrange(Rect(Point(), finalSize));
  return finalSize;
}

// Works from the outside in, then back out. With 200 offered, margins of 10 and Width 50, the
// content is offered 180 clamped to 50; if it asks for 70, unclippedDesired_ keeps 70, the width
// is cut to 50, and 70 is returned with the margins added.
Size FrameworkElement::MeasureCore(Size availableSize) {
  Thickness margin = Margin();
  Limits width = LimitsOf(Width(), MinWidth(), MaxWidth());
  Limits height = LimitsOf(Height(), MinHeight(), MaxHeight());
  Size inner = Deflate(availableSize, margin);
  // The clamp also raises the offer: content may be given more than the slot holds when the
  // minimum or explicit size demands it.
  inner.Width = std::clamp(inner.Width, width.min, width.max);
  inner.Height = std::clamp(inner.Height, height.min, height.max);

  Size desired = MeasureOverride(inner);
  desired.Width = std::max(desired.Width, width.min);
  desired.Height = std::max(desired.Height, height.min);
  // Stored after the minimum is applied but before the maximum cuts it, so that ArrangeCore can
  // still give the content the room it asked for.
  unclippedDesired_ = RoundLayout(desired);
  desired.Width = std::min(desired.Width, width.max);
  desired.Height = std::min(desired.Height, height.max);

  Size outer = Inflate(desired, margin);
  // The parent is told no more than it offered, apart from rounding; ArrangeCore finds the true
  // need in unclippedDesired_.
  outer.Width = std::min(outer.Width, availableSize.Width);
  outer.Height = std::min(outer.Height, availableSize.Height);
  return RoundLayout(outer);
}

// Chooses the size for the content, lets ArrangeOverride place it, then aligns the result within
// the slot less its margins.
void FrameworkElement::ArrangeCore(const Rect& finalRect) {
  Thickness margin = Margin();
  Size client = Deflate(finalRect.Size(), margin);
  auto horizontal = HorizontalAlignment();
  auto vertical = VerticalAlignment();
  Size arrangeSize = client;
  // Without Stretch the element takes its measured size instead of filling the slot.
  if (horizontal != UI::HorizontalAlignment::Stretch) arrangeSize.Width = unclippedDesired_.Width;
  if (vertical != UI::VerticalAlignment::Stretch) arrangeSize.Height = unclippedDesired_.Height;
  // Never smaller than the content asked for: what does not fit overflows the slot.
  arrangeSize.Width = std::max(arrangeSize.Width, unclippedDesired_.Width);
  arrangeSize.Height = std::max(arrangeSize.Height, unclippedDesired_.Height);
  Limits width = LimitsOf(Width(), MinWidth(), MaxWidth());
  Limits height = LimitsOf(Height(), MinHeight(), MaxHeight());
  // Keeps a stretched element within its maximum, unless the content needs more. In a slot of 300
  // with MaxWidth 100, content of 60 gets 100 and content of 120 gets 120.
  arrangeSize.Width = std::min(arrangeSize.Width, std::max(unclippedDesired_.Width, width.max));
  arrangeSize.Height = std::min(arrangeSize.Height, std::max(unclippedDesired_.Height, height.max));

  Size renderSize = RoundLayout(ArrangeOverride(RoundLayout(arrangeSize)));
  // Alignment uses the size cut to the maximum, while the full render size is what gets reported.
  // A render width of 120 with MaxWidth 100, centred in 300, starts at 100 and not at 90.
  Size ink{std::min(renderSize.Width, width.max), std::min(renderSize.Height, height.max)};
  Point offset{finalRect.X + margin.Left + AlignmentOffset(client.Width, ink.Width, static_cast<int>(horizontal)),
               finalRect.Y + margin.Top + AlignmentOffset(client.Height, ink.Height, static_cast<int>(vertical))};
  SetArrangeResult(renderSize, {RoundLayout(offset.X), RoundLayout(offset.Y)});
}

void FrameworkElement::OnLoadedStateChanged(bool loaded) {
  // Locking the weak pointer gives null where shared_from_this would throw, for an element that no
  // shared_ptr owns; the sender is then null.
  auto self = weak_from_this().lock();
  RoutedEventArgs args;
  args.OriginalSource(self);
  if (loaded) Loaded(self, args);
  else Unloaded(self, args);
}

void FrameworkElement::OnRenderSizeChanged(Size previousSize, Size newSize) {
  auto self = weak_from_this().lock();
  SizeChangedEventArgs args(previousSize, newSize);
  args.OriginalSource(self);
  SizeChanged(self, args);
}

void FrameworkElement::OnLayoutUpdated() { LayoutUpdated(weak_from_this().lock(), Runtime::EventArgs{}); }

// Checks a new value after the base class has seen it and throws if the layout could not work with
// it. Properties are told apart by address, so each accessor must keep returning the same object.
// A minimum above the maximum is let through, since LimitsOf settles it.
void FrameworkElement::OnPropertyChanging(const DependencyProperty& property, const Runtime::Value& newValue) {
  UIElement::OnPropertyChanging(property, newValue);
  auto refuse = [&] {
    throw Runtime::ArgumentException("The value is not a valid " + property.Name() + ".", "value");
  };
  if (&property == &WidthProperty() || &property == &HeightProperty()) {
    double size = newValue.As<double>();
    // NaN passes because it means size to content; infinity is refused as an explicit size.
    if (!std::isnan(size) && (size < 0 || std::isinf(size))) refuse();
  } else if (&property == &MinWidthProperty() || &property == &MinHeightProperty()) {
    double size = newValue.As<double>();
    // isfinite turns away NaN as well as infinity: a minimum has to be a real length.
    if (!std::isfinite(size) || size < 0) refuse();
  } else if (&property == &MaxWidthProperty() || &property == &MaxHeightProperty()) {
    double size = newValue.As<double>();
    // Infinity is allowed here, as it is the default that stands for no maximum.
    if (std::isnan(size) || size < 0) refuse();
  } else if (&property == &MarginProperty()) {
    auto margin = newValue.As<Thickness>();
    // Only the finiteness of the four sides is checked, so negative margins are accepted.
    if (!std::isfinite(margin.Left) || !std::isfinite(margin.Top) || !std::isfinite(margin.Right) ||
        !std::isfinite(margin.Bottom))
      refuse();
  }
}

void FrameworkElement::OnPropertyChanged(const DependencyPropertyChangedEventArgs& args) {
  UIElement::OnPropertyChanged(args);
  // The event is raised for this one property, after the base class has handled the change.
  if (&args.Property() == &DataContextProperty())
    DataContextChanged(weak_from_this().lock(), DataContextChangedEventArgs(args.NewValue()));
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::HorizontalAlignment) {
  using Platform::UI::HorizontalAlignment;
  type.Member("Left", HorizontalAlignment::Left);
  type.Member("Center", HorizontalAlignment::Center);
  type.Member("Right", HorizontalAlignment::Right);
  type.Member("Stretch", HorizontalAlignment::Stretch);
}

PLATFORM_TYPE(Platform::UI::VerticalAlignment) {
  using Platform::UI::VerticalAlignment;
  type.Member("Top", VerticalAlignment::Top);
  type.Member("Center", VerticalAlignment::Center);
  type.Member("Bottom", VerticalAlignment::Bottom);
  type.Member("Stretch", VerticalAlignment::Stretch);
}

PLATFORM_TYPE(Platform::UI::FrameworkElement) {
  using namespace Platform::UI;
  using E = FrameworkElement;
  type.Base<UIElement>();
  // Getter and setter share one name, so the same expression is passed twice and the parameter
  // types of RegisterProperty pick the overload.
  RegisterProperty(type, E::NameProperty(), &E::Name, &E::Name);
  RegisterProperty(type, E::TagProperty(), &E::Tag, &E::Tag);
  RegisterProperty(type, E::DataContextProperty(), &E::DataContext, &E::DataContext);
  RegisterProperty(type, E::WidthProperty(), &E::Width, &E::Width);
  RegisterProperty(type, E::HeightProperty(), &E::Height, &E::Height);
  RegisterProperty(type, E::MinWidthProperty(), &E::MinWidth, &E::MinWidth);
  RegisterProperty(type, E::MinHeightProperty(), &E::MinHeight, &E::MinHeight);
  RegisterProperty(type, E::MaxWidthProperty(), &E::MaxWidth, &E::MaxWidth);
  RegisterProperty(type, E::MaxHeightProperty(), &E::MaxHeight, &E::MaxHeight);
  RegisterProperty(type, E::MarginProperty(), &E::Margin, &E::Margin);
  RegisterProperty(type, E::HorizontalAlignmentProperty(), &E::HorizontalAlignment, &E::HorizontalAlignment);
  RegisterProperty(type, E::VerticalAlignmentProperty(), &E::VerticalAlignment, &E::VerticalAlignment);
  // The actual sizes are results of layout: they have a getter only and no dependency property
  // behind them.
  type.Property("ActualWidth", &E::ActualWidth);
  type.Property("ActualHeight", &E::ActualHeight);
}
