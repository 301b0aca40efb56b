/*
 * Gives an element a border, padding, a template and alignment for its children. Measuring first
 * calls ApplyTemplate, which builds a tree when Template has changed and makes its root a visual
 * child; arranging then places the children inside border and padding. CheckContent and
 * ReplaceContent serve derived classes with a content property, the first before the value changes
 * and the second after. Element content becomes a direct visual child just while there is no
 * template root.
 */
#include "platform/ui/core/Control.h"

#include <limits>

#include "platform/ui/media/Brush.h"
#include "platform/ui/markup/ControlTemplate.h"
#include "platform/ui/core/NameScope.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

namespace {

std::shared_ptr<UIElement> ContentElement(const Runtime::Value& content) {
  return content.Is<std::shared_ptr<UIElement>>() ? content.As<std::shared_ptr<UIElement>>() : nullptr;
}

// Where a child of desired `length` goes in a slot of `slot` starting at `start`.
std::pair<double, double> Place(double start, double slot, double length, int alignment) {
  // Both alignment enums arrive here as int. With start 10, slot 100 and length 40, cases 0, 1 and
  // 2 start at 10, 40 and 70 and keep length 40; stretch starts at 10 with length 100.
  switch (alignment) {
    case 0:
      return {start, length};
    case 1:
      // A child longer than its slot sticks out equally on both sides: slot 20 and length 30 start
      // it 5 before the slot.
      return {start + (slot - length) / 2, length};
    case 2:
      return {start + slot - length, length};
    default:
      return {start, slot};
  }
}

}  // namespace

// The options follow what each property feeds: Padding, BorderThickness and Template change the
// measured size, the content alignments just the placing of children, and the brushes just the
// drawing.
PLATFORM_UI_PROPERTY(Control, bool, IsEnabled, PropertyMetadata(true))
PLATFORM_UI_PROPERTY(Control, bool, IsTabStop, PropertyMetadata(true))
PLATFORM_UI_PROPERTY(Control, int, TabIndex, PropertyMetadata(std::numeric_limits<int>::max()))
PLATFORM_UI_PROPERTY(Control, Thickness, Padding, PropertyMetadata(Thickness(), PropertyOptions::AffectsMeasure))
PLATFORM_UI_PROPERTY(Control, std::shared_ptr<Brush>, Background, PropertyMetadata(Runtime::Value(), PropertyOptions::AffectsRender))
PLATFORM_UI_PROPERTY(Control, std::shared_ptr<Brush>, BorderBrush, PropertyMetadata(Runtime::Value(), PropertyOptions::AffectsRender))
PLATFORM_UI_PROPERTY(Control, Thickness, BorderThickness, PropertyMetadata(Thickness(), PropertyOptions::AffectsMeasure | PropertyOptions::AffectsRender))
PLATFORM_UI_PROPERTY(Control, UI::HorizontalAlignment, HorizontalContentAlignment,
                     PropertyMetadata(UI::HorizontalAlignment::Stretch, PropertyOptions::AffectsArrange))
PLATFORM_UI_PROPERTY(Control, std::shared_ptr<ControlTemplate>, Template, PropertyMetadata(Runtime::Value(), PropertyOptions::AffectsMeasure))
PLATFORM_UI_PROPERTY(Control, UI::VerticalAlignment, VerticalContentAlignment,
                     PropertyMetadata(UI::VerticalAlignment::Stretch, PropertyOptions::AffectsArrange))

Control::Control() = default;

bool Control::ApplyTemplate() {
  VerifyAccess();
  // Comes before Template is read, because a style may supply the template.
  EnsureStyles();
  auto chosen = Template();
  // Nothing to do when this template's tree is already in place, or when there is no template and
  // none was applied. A template whose Build gave no root is tried again on the next call.
  if (chosen.get() == appliedTemplate_ && (templateRoot_ || !chosen)) return false;
  auto self = std::static_pointer_cast<FrameworkElement>(shared_from_this());
  auto names = std::make_shared<UI::NameScope>();
  std::shared_ptr<FrameworkElement> root = chosen ? chosen->Build(self, names) : nullptr;
  // Called while templateRoot_ still holds the old root, so an override can move content out of
  // the old tree. Build has already finished, so if it throws, the old tree is still in place.
  OnTemplateRootChanging(root != nullptr);
  if (templateRoot_) RemoveVisualChild(*templateRoot_);
  templateRoot_ = std::move(root);
  templateNames_ = std::move(names);
  // Kept for comparison by address and not dereferenced; it does not keep the template alive.
  appliedTemplate_ = chosen.get();
  // Removing a template ends here: the old tree is gone, but nothing was built, so the result is
  // false.
  if (!templateRoot_) return false;
  InsertVisualChild(0, templateRoot_);
  // Runs last, when the root and the name scope are both set, so an override can call
  // GetTemplateChild.
  OnApplyTemplate();
  return true;
}

void Control::OnApplyTemplate() {}

void Control::OnTemplateRootChanging(bool) {}

std::shared_ptr<DependencyObject> Control::GetTemplateChild(std::string_view name) const {
  return templateNames_ ? std::dynamic_pointer_cast<DependencyObject>(templateNames_->Find(name)) : nullptr;
}

Size Control::MeasureOverride(Size availableSize) {
  ApplyTemplate();
  // With border 1 and padding 4 on each side, the frame takes 10 in each direction: 100 by 50
  // available offers the children 90 by 40, and a result of 30 by 20 is reported as 40 by 30.
  Thickness frame = BorderThickness() + Padding();
  return Inflate(FrameworkElement::MeasureOverride(Deflate(availableSize, frame)), frame);
}

Size Control::ArrangeOverride(Size finalSize) {
  Rect inner = Deflate(Rect(Point(), finalSize), BorderThickness() + Padding());
  auto horizontal = static_cast<int>(HorizontalContentAlignment());
  auto vertical = static_cast<int>(VerticalContentAlignment());
  // Each child gets the same inner area as its slot, so several children overlap rather than
  // stack.
  for (const auto& child : VisualChildren()) {
    auto [x, w] = Place(inner.X, inner.Width, child->DesiredSize().Width, horizontal);
    auto [y, h] = Place(inner.Y, inner.Height, child->DesiredSize().Height, vertical);
    child->Arrange(Rect(x, y, w, h));
  }
  return finalSize;
}

// A null Background means no hit on the control itself; a transparent brush is not null and still
// counts.
bool Control::HitTestCore(Point) const { return Background() != nullptr; }

bool Control::IsFocusable() const { return IsTabStop() && IsEnabled(); }

void Control::OnPropertyChanged(const DependencyPropertyChangedEventArgs& args) {
  FrameworkElement::OnPropertyChanged(args);
  // Locking the weak pointer gives a null sender where shared_from_this would throw, as when no
  // shared pointer owns the control yet.
  if (&args.Property() == &IsEnabledProperty()) IsEnabledChanged(weak_from_this().lock(), args);
}

void Control::CheckContent(const Runtime::Value& content) const {
  auto element = ContentElement(content);
  // Null content and an element that is already this control's visual child pass without the
  // adoption check.
  if (element && element->VisualParent().get() != this) CheckCanAdopt(*element);
}

void Control::ReplaceContent(const Runtime::Value& previous, const Runtime::Value& content) {
  if (auto element = ContentElement(previous)) {
    RemoveLogicalChild(*element);
    // With a template the old element sits under a presenter instead, and is then not this
    // control's to remove.
    if (element->VisualParent().get() == this) RemoveVisualChild(*element);
  }
  if (auto element = ContentElement(content)) {
    AddLogicalChild(*element);
    // With a template, just the logical link is made here, and the template's presenter brings the
    // element into the visual tree.
    if (!templateRoot_) InsertVisualChild(0, element);
  }
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::Control) {
  using namespace Platform::UI;
  using C = Control;
  type.Base<FrameworkElement>();
  RegisterProperty(type, C::IsEnabledProperty(), &C::IsEnabled, &C::IsEnabled);
  RegisterProperty(type, C::IsTabStopProperty(), &C::IsTabStop, &C::IsTabStop);
  RegisterProperty(type, C::TabIndexProperty(), &C::TabIndex, &C::TabIndex);
  RegisterProperty(type, C::PaddingProperty(), &C::Padding, &C::Padding);
  RegisterProperty(type, C::TemplateProperty(), &C::Template, &C::Template);
  RegisterProperty(type, C::BackgroundProperty(), &C::Background, &C::Background);
  RegisterProperty(type, C::BorderBrushProperty(), &C::BorderBrush, &C::BorderBrush);
  RegisterProperty(type, C::BorderThicknessProperty(), &C::BorderThickness, &C::BorderThickness);
  RegisterProperty(type, C::HorizontalContentAlignmentProperty(), &C::HorizontalContentAlignment,
                   &C::HorizontalContentAlignment);
  RegisterProperty(type, C::VerticalContentAlignmentProperty(), &C::VerticalContentAlignment,
                   &C::VerticalContentAlignment);
}
