/*
 * Gives a visual element its size limits, alignment, styles, resources, bindings and logical
 * parent. MeasureCore turns margin and limits into the space the content gets and remembers what
 * the content asked for; ArrangeCore needs that figure, so measuring comes first. Style setters
 * are merged and written to the store's Style source, below local values. OnPropertyChanged ties
 * these together, refreshing styles and waking the bindings that a change concerns. The
 * registrations at the end expose the properties and enumeration members by name.
 */
#include "platform/ui/core/FrameworkElement.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "platform/runtime/Exceptions.h"
#include "platform/ui/markup/ApplicationResources.h"
#include "platform/ui/markup/BindingExpression.h"
#include "platform/ui/markup/ComponentBindings.h"
#include "platform/ui/core/ContentControl.h"
#include "platform/ui/core/NameScope.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/markup/ResourceDictionary.h"
#include "platform/ui/core/RoutedEventArgs.h"
#include "platform/ui/markup/Style.h"
#include "platform/ui/core/UserControl.h"
#include "platform/ui/core/SizeChangedEventArgs.h"
#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

namespace {

// As the default of Width and Height it means that no explicit size is set, which LimitsOf tests
// for.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Layout works in whole view pixels.
double RoundLayout(double value) { return std::round(value); }
// Halves round away from zero, so 10.5 becomes 11, and an infinite size stays infinite.
Size RoundLayout(Size size) { return {RoundLayout(size.Width), RoundLayout(size.Height)}; }

// LimitsOf always yields min no greater than max, as std::clamp in MeasureCore requires.
struct Limits {
  double min;
  double max;
};

// An explicit size pins both limits, within MinWidth..MaxWidth; MinWidth wins over MaxWidth.
Limits LimitsOf(double size, double minimum, double maximum) {
  // Size 500 within 50..300 gives 300 for both limits. An unset size within 50..300 gives 50..300.
  // An unset size with minimum 400 and maximum 300 gives 400 for both.
  double upper = std::max(std::min(std::isnan(size) ? kInfinity : size, maximum), minimum);
  double lower = std::max(std::min(upper, std::isnan(size) ? 0.0 : size), minimum);
  return {lower, upper};
}

double AlignmentOffset(double client, double ink, int alignment) {
  // 0 start, 1 centre, 2 end, 3 stretch; a stretched element larger than its slot starts at 0.
  if (alignment == 3 && ink > client) alignment = 0;
  switch (alignment) {
    case 0:
      return 0;
    case 2:
      // Turns negative when the element is larger than its slot: 100 of room and 140 of ink give
      // -40, so the overflow shows at the start.
      return client - ink;
    default:
      // Also reached by a stretched element that a maximum keeps smaller than its slot: 100 of
      // room and 60 of ink give 20, which centres it.
      return (client - ink) / 2;
  }
}

}  // namespace

// Sizes, limits and margin enter MeasureCore and are marked AffectsMeasure; the alignments are
// read only in ArrangeCore, so AffectsArrange is enough for them. DataContext is the one property
// here that flows down to children.
PLATFORM_UI_PROPERTY(FrameworkElement, std::string, Name, PropertyMetadata(std::string()))
PLATFORM_UI_PROPERTY(FrameworkElement, Runtime::Value, Tag, PropertyMetadata())
PLATFORM_UI_PROPERTY(FrameworkElement, std::shared_ptr<UI::Style>, Style, PropertyMetadata())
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
FrameworkElement::~FrameworkElement() {
  // Elements this one holds may outlive it: they forget it as their logical parent. They sit
  // among the visual descendants, below any template-made elements in between.
  std::function<void(const UIElement&)> forget = [&](const UIElement& element) {
    for (std::size_t i = 0; i < element.VisualChildrenCount(); ++i) {
      const auto& child = element.VisualChild(i);
      auto* framework = dynamic_cast<FrameworkElement*>(child.get());
      // The walk does not go below a child that pointed here; it searches on only under the
      // others.
      if (framework && framework->logicalParent_ == this) framework->logicalParent_ = nullptr;
      else forget(*child);
    }
  };
  forget(*this);
  // Content that a template has not shown yet is no visual descendant.
  if (HasThreadAccess()) {
    // ReadLocalValue throws off the owning thread, which a destructor must not let out, hence the
    // access check around this loop. The derived part of the object is already gone, so its class
    // cannot be asked for; both content properties are tried, and one never set gives nothing.
    for (const auto* property : {&ContentControl::ContentProperty(), &UserControl::ContentProperty()}) {
      auto content = ReadLocalValue(*property);
      if (!content || !content->Is<std::shared_ptr<FrameworkElement>>()) continue;
      auto element = content->As<std::shared_ptr<FrameworkElement>>();
      if (element->logicalParent_ == this) element->logicalParent_ = nullptr;
    }
  }
}

// Turns the raw parent pointer into an owning one, which works only when the parent is itself held
// by a shared pointer.
std::shared_ptr<FrameworkElement> FrameworkElement::Parent() const {
  if (!logicalParent_) return nullptr;
  return std::static_pointer_cast<FrameworkElement>(logicalParent_->shared_from_this());
}

// Elements made by a template get no logical parent; they reach upwards through their templated
// parent instead.
void FrameworkElement::AddLogicalChild(UIElement& child) {
  auto* element = dynamic_cast<FrameworkElement*>(&child);
  if (element && !element->templateMade_) element->logicalParent_ = this;
}

// Only a link to this element is cut, so a late removal cannot detach a child that has already
// moved to another parent.
void FrameworkElement::RemoveLogicalChild(UIElement& child) {
  auto* element = dynamic_cast<FrameworkElement*>(&child);
  if (element && element->logicalParent_ == this) element->logicalParent_ = nullptr;
}

// Marks the element as template-made for good, so later AddLogicalChild calls leave it alone. Its
// bindings are told because the place they start looking for a source may have changed.
void FrameworkElement::SetTemplatedParent(const std::shared_ptr<FrameworkElement>& parent) {
  templateMade_ = true;
  logicalParent_ = nullptr;
  templatedParent_ = parent;
  for (const auto& binding : bindings_) binding->OnSourceRootChanged();
}

// ---- resources and styles

const std::shared_ptr<ResourceDictionary>& FrameworkElement::Resources() {
  // Created on first request. Lookups test resources_ directly, so searching through an element
  // does not create a dictionary for it.
  if (!resources_) resources_ = std::make_shared<ResourceDictionary>();
  return resources_;
}

void FrameworkElement::Resources(std::shared_ptr<ResourceDictionary> value) { resources_ = std::move(value); }

// The nearest dictionary wins: this element, its logical ancestors, the application, then the
// theme. Only a missing key moves the search on; a key stored with a null value ends it.
std::optional<Runtime::Value> FrameworkElement::TryFindResource(std::string_view key) const {
  VerifyAccess();
  for (const FrameworkElement* element = this; element; element = element->logicalParent_)
    if (element->resources_)
      if (auto value = element->resources_->TryLookup(key)) return value;
  if (auto value = ApplicationResources::Current()->TryLookup(key)) return value;
  return ApplicationResources::Theme()->TryLookup(key);
}

// Unlike TryFindResource, it crosses from a template-made element to its templated parent when
// there is no logical parent. It stops at the application, because EnsureStyles takes the theme's
// style separately as the default style.
std::shared_ptr<UI::Style> FrameworkElement::FindImplicitStyle() const {
  Runtime::Type type = Runtime::Type::Of(*this);
  if (!type) return nullptr;
  // Treats an entry that is not a style as no match, so the search goes on to the next ancestor.
  auto asStyle = [](const std::optional<Runtime::Value>& value) -> std::shared_ptr<UI::Style> {
    return value && value->Is<std::shared_ptr<UI::Style>>() ? value->As<std::shared_ptr<UI::Style>>() : nullptr;
  };
  for (const FrameworkElement* element = this; element;
       element = element->logicalParent_ ? element->logicalParent_ : element->TemplatedParent().get())
    if (element->resources_)
      if (auto style = asStyle(element->resources_->TryLookupImplicit(type))) return style;
  return asStyle(ApplicationResources::Current()->TryLookupImplicit(type));
}

void FrameworkElement::EnsureStyles() {
  if (stylesLooked_) return;
  // Set before the work, since SetValue below runs change callbacks that could lead back here.
  stylesLooked_ = true;
  // Any local Style blocks the implicit search, even one set to null.
  if (!ReadLocalValue(StyleProperty())) {
    if (auto style = FindImplicitStyle()) {
      // Stored as a local value, so OnPropertyChanged refreshes the styled values without a
      // further call. The flag after it records that the style was found and not set by the
      // application.
      SetValue(StyleProperty(), style);
      implicitStyle_ = true;
    }
  }
  // A default style given earlier through SetDefaultStyle keeps its place over the theme's.
  if (!defaultStyle_) {
    if (Runtime::Type key = DefaultStyleKey()) {
      auto value = ApplicationResources::Theme()->TryLookupImplicit(key);
      if (value && value->Is<std::shared_ptr<UI::Style>>()) SetDefaultStyle(value->As<std::shared_ptr<UI::Style>>());
    }
  }
}

void FrameworkElement::SetDefaultStyle(std::shared_ptr<UI::Style> style) {
  defaultStyle_ = std::move(style);
  RefreshStyleValues();
}

// Starts from the default style's setters and lays those of Style over them. A default with Width
// 10 and Margin 4 under a Style with Width 20 gives Width 20 and Margin 4.
void FrameworkElement::RefreshStyleValues() {
  std::vector<std::pair<const DependencyProperty*, Runtime::Value>> values;
  if (defaultStyle_) values = defaultStyle_->EffectiveSetters();
  if (auto style = Style()) {
    for (auto& [property, value] : style->EffectiveSetters()) {
      auto found = std::find_if(values.begin(), values.end(), [&](const auto& e) { return e.first == property; });
      if (found != values.end()) found->second = std::move(value);
      else values.emplace_back(property, std::move(value));
    }
  }
  std::vector<const DependencyProperty*> previous = std::move(styled_);
  styled_.clear();
  for (auto& [property, value] : values) {
    // A style that set Style would bring OnPropertyChanged back into this method. Values of the
    // wrong type are skipped because SetSourceValue does not check them.
    if (property == &StyleProperty() || !property->IsValidValue(value)) continue;
    styled_.push_back(property);
    SetSourceValue(*property, ValueSource::Style, std::move(value));
  }
  // Dropped properties are cleared only after the new values are in, so a property present in both
  // sets goes straight from old to new without showing its default in between.
  for (const auto* property : previous)
    if (std::find(styled_.begin(), styled_.end(), property) == styled_.end())
      ClearSourceValue(*property, ValueSource::Style);
}

// ---- bindings

std::shared_ptr<BindingExpression> FrameworkElement::SetBinding(const DependencyProperty& property,
                                                                std::shared_ptr<const Binding> binding) {
  auto expression = SetBindingLater(property, std::move(binding));
  expression->Activate();
  return expression;
}

// The expression is listed but stays idle until its Activate is called, which SetBinding does at
// once.
std::shared_ptr<BindingExpression> FrameworkElement::SetBindingLater(const DependencyProperty& property,
                                                                     std::shared_ptr<const Binding> binding) {
  VerifyAccess();
  if (!binding) throw Runtime::ArgumentNullException("binding");
  // Keeps at most one binding per property. It follows the null check, so a refused call leaves
  // the earlier binding in place.
  ClearBinding(property);
  auto expression = std::make_shared<BindingExpression>(*this, property, std::move(binding));
  bindings_.push_back(expression);
  return expression;
}

std::shared_ptr<BindingExpression> FrameworkElement::GetBindingExpression(const DependencyProperty& property) const {
  VerifyAccess();
  for (const auto& binding : bindings_)
    if (&binding->TargetProperty() == &property) return binding;
  return nullptr;
}

void FrameworkElement::ClearBinding(const DependencyProperty& property) {
  VerifyAccess();
  std::erase_if(bindings_, [&](const std::shared_ptr<BindingExpression>& binding) {
    if (&binding->TargetProperty() != &property) return false;
    // Stopped explicitly, because whoever received the expression from SetBinding may keep it
    // alive after it leaves the list.
    binding->Deactivate();
    return true;
  });
}

// Created on first use; OnLoadedStateChanged checks the pointer and skips elements that never
// asked for it.
ComponentBindings& FrameworkElement::Bindings() {
  if (!componentBindings_) componentBindings_ = std::make_unique<ComponentBindings>();
  return *componentBindings_;
}

void FrameworkElement::OnLostFocus(RoutedEventArgs& args) {
  UIElement::OnLostFocus(args);
  // Focus lost by a descendant can also arrive here; only this element's own loss concerns its
  // bindings.
  if (args.OriginalSource().get() != this) return;
  // Works on a copy, as a binding that writes its source may cause bindings to be added or removed
  // here.
  auto bindings = bindings_;
  for (const auto& binding : bindings) binding->OnTargetLostFocus();
}

// Searches depth first, this element before its children, and returns the first match. Children
// that are not framework elements are passed over together with what lies beneath them.
std::shared_ptr<FrameworkElement> FrameworkElement::FindName(std::string_view name) {
  VerifyAccess();
  if (Name() == name) return std::static_pointer_cast<FrameworkElement>(shared_from_this());
  for (const auto& child : VisualChildren()) {
    if (auto element = std::dynamic_pointer_cast<FrameworkElement>(child)) {
      if (auto found = element->FindName(name)) return found;
    }
  }
  return nullptr;
}

// Offers every child the same space and takes the largest wish in each direction: children of
// 30x80 and 50x20 give 50x80.
Size FrameworkElement::MeasureOverride(Size availableSize) {
  Size desired;
  for (const auto& child : VisualChildren()) {
    child->Measure(availableSize);
    desired.Width = std::max(desired.Width, child->DesiredSize().Width);
    desired.Height = std::max(desired.Height, child->DesiredSize().Height);
  }
  return desired;
}

// Every child gets the whole area from the origin, so several children lie on top of one another.
Size FrameworkElement::ArrangeOverride(Size finalSize) {
  for (const auto& child : VisualChildren()) child->Arrange(Rect(Point(), finalSize));
  return finalSize;
}

// Example: 200 wide available, margins of 10 on both sides, no Width and a MaxWidth of 150. The
// content is offered 180 cut to 150. If it asks for 170, unclippedDesired_ keeps 170, the wish is
// cut to 150, and with margins 170 is returned.
Size FrameworkElement::MeasureCore(Size availableSize) {
  Thickness margin = Margin();
  Limits width = LimitsOf(Width(), MinWidth(), MaxWidth());
  Limits height = LimitsOf(Height(), MinHeight(), MaxHeight());
  Size inner = Deflate(availableSize, margin);
  // A minimum can raise this above what is available; the content is then measured at its minimum
  // and overflows later.
  inner.Width = std::clamp(inner.Width, width.min, width.max);
  inner.Height = std::clamp(inner.Height, height.min, height.max);

  Size desired = MeasureOverride(inner);
  desired.Width = std::max(desired.Width, width.min);
  desired.Height = std::max(desired.Height, height.min);
  // Taken after the minimum but before the maximum is applied, so that ArrangeCore can give the
  // content the full size it asked for.
  unclippedDesired_ = RoundLayout(desired);
  desired.Width = std::min(desired.Width, width.max);
  desired.Height = std::min(desired.Height, height.max);

  Size outer = Inflate(desired, margin);
  // The parent never hears of more than it offered, even when a minimum or the margins need more.
  outer.Width = std::min(outer.Width, availableSize.Width);
  outer.Height = std::min(outer.Height, availableSize.Height);
  return RoundLayout(outer);
}

void FrameworkElement::ArrangeCore(const Rect& finalRect) {
  Thickness margin = Margin();
  Size client = Deflate(finalRect.Size(), margin);
  auto horizontal = HorizontalAlignment();
  auto vertical = VerticalAlignment();
  Size arrangeSize = client;
  // Without Stretch the element takes only what it asked for, and the spare room becomes alignment
  // offset.
  if (horizontal != UI::HorizontalAlignment::Stretch) arrangeSize.Width = unclippedDesired_.Width;
  if (vertical != UI::VerticalAlignment::Stretch) arrangeSize.Height = unclippedDesired_.Height;
  // Never smaller than the content asked for: what does not fit overflows the slot.
  arrangeSize.Width = std::max(arrangeSize.Width, unclippedDesired_.Width);
  arrangeSize.Height = std::max(arrangeSize.Height, unclippedDesired_.Height);
  Limits width = LimitsOf(Width(), MinWidth(), MaxWidth());
  Limits height = LimitsOf(Height(), MinHeight(), MaxHeight());
  // The maximum limits stretching but not the content's own wish. Carrying on the example in a 200
  // wide slot, 180 is cut to the larger of 170 and 150, so the content is arranged at 170.
  arrangeSize.Width = std::min(arrangeSize.Width, std::max(unclippedDesired_.Width, width.max));
  arrangeSize.Height = std::min(arrangeSize.Height, std::max(unclippedDesired_.Height, height.max));

  // Rounded on both sides of the call, as an override may return a fractional size.
  Size renderSize = RoundLayout(ArrangeOverride(RoundLayout(arrangeSize)));
  // The part that counts for alignment. In the example, a render width of 170 gives ink of 150; in
  // 180 of room, Stretch centres it with 15, and the left margin makes the offset 25.
  Size ink{std::min(renderSize.Width, width.max), std::min(renderSize.Height, height.max)};
  // The casts rely on both enumerations numbering start, centre, end and stretch from 0 to 3, as
  // AlignmentOffset expects.
  Point offset{finalRect.X + margin.Left + AlignmentOffset(client.Width, ink.Width, static_cast<int>(horizontal)),
               finalRect.Y + margin.Top + AlignmentOffset(client.Height, ink.Height, static_cast<int>(vertical))};
  SetArrangeResult(renderSize, {RoundLayout(offset.X), RoundLayout(offset.Y)});
}

void FrameworkElement::OnLoadedStateChanged(bool loaded) {
  // Gives null instead of throwing when no shared pointer owns the element.
  auto self = weak_from_this().lock();
  if (loaded && componentBindings_) {
    // A view shown again after StopTracking picks its sources up again.
    if (loadedBefore_) componentBindings_->Update();
    // The first load with component bindings only sets this; later loads run Update.
    loadedBefore_ = true;
  }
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

// Sees only local values on their way through SetValue, after the type check, so the conversions
// below match the stored type. A throw leaves the old value in place.
void FrameworkElement::OnPropertyChanging(const DependencyProperty& property, const Runtime::Value& newValue) {
  UIElement::OnPropertyChanging(property, newValue);
  auto refuse = [&] {
    throw Runtime::ArgumentException("The value is not a valid " + property.Name() + ".", "value");
  };
  if (&property == &WidthProperty() || &property == &HeightProperty()) {
    double size = newValue.As<double>();
    // NaN passes because it means unset; infinity is refused, as an explicit size has to be a real
    // length.
    if (!std::isnan(size) && (size < 0 || std::isinf(size))) refuse();
  } else if (&property == &MinWidthProperty() || &property == &MinHeightProperty()) {
    double size = newValue.As<double>();
    if (!std::isfinite(size) || size < 0) refuse();
  } else if (&property == &MaxWidthProperty() || &property == &MaxHeightProperty()) {
    double size = newValue.As<double>();
    // Infinity passes here, being the default that means no upper limit.
    if (std::isnan(size) || size < 0) refuse();
  } else if (&property == &MarginProperty()) {
    auto margin = newValue.As<Thickness>();
    // Negative margins are accepted; only NaN and infinite sides are refused.
    if (!std::isfinite(margin.Left) || !std::isfinite(margin.Top) || !std::isfinite(margin.Right) ||
        !std::isfinite(margin.Bottom))
      refuse();
  }
}

void FrameworkElement::OnPropertyChanged(const DependencyPropertyChangedEventArgs& args) {
  UIElement::OnPropertyChanged(args);
  if (&args.Property() == &StyleProperty()) {
    // Once the local Style is gone, the found style no longer applies, so its mark goes too.
    if (!ReadLocalValue(StyleProperty())) implicitStyle_ = false;
    // Runs before the bindings below and re-enters this method for each property whose effective
    // value the style alters.
    RefreshStyleValues();
  }
  if (!bindings_.empty()) {
    bool dataContext = &args.Property() == &DataContextProperty();
    // By index, holding each expression: a binding's work may add or remove bindings here.
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
      // A binding that targets DataContext itself takes this branch when DataContext changes, so
      // its own write is not mistaken for a new source.
      if (&bindings_[i]->TargetProperty() == &args.Property()) {
        auto binding = bindings_[i];
        binding->OnTargetPropertyChanged();
      } else if (dataContext && bindings_[i]->UsesDataContext()) {
        auto binding = bindings_[i];
        binding->OnSourceRootChanged();
      }
    }
  }
  // Raised last, once the bindings have been told of the new context.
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

// Naming the base lets DependencyProperty::Find carry on to UIElement, and calling each property
// accessor registers that property before a lookup by name needs it.
PLATFORM_TYPE(Platform::UI::FrameworkElement) {
  using namespace Platform::UI;
  using E = FrameworkElement;
  type.Base<UIElement>();
  RegisterProperty(type, E::NameProperty(), &E::Name, &E::Name);
  RegisterProperty(type, E::TagProperty(), &E::Tag, &E::Tag);
  RegisterProperty(type, E::StyleProperty(), &E::Style, &E::Style);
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
  // Given a getter alone, as layout produces these two and they have no property in the store.
  type.Property("ActualWidth", &E::ActualWidth);
  type.Property("ActualHeight", &E::ActualHeight);
}
