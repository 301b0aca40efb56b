/*
 * Turns changes to the popup's properties into calls on the window's popup root.
 * OnPropertyChanging refuses values that cannot work, and OnPropertyChanged then opens, closes,
 * reopens or moves the layer. shown_ is the element now in the layer and marks the popup as open
 * there, so it can differ from Child while a change is under way. Leaving the tree or a dismissal
 * sets IsOpen to false, which leads to the same closing path.
 */
#include "platform/ui/popups/Popup.h"

#include "platform/runtime/Exceptions.h"
#include "platform/ui/core/ContentPropertyAttribute.h"
#include "platform/ui/media/GeneralTransform.h"
#include "platform/ui/popups/PopupRoot.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/window/Window.h"

namespace Platform::UI {

PLATFORM_UI_PROPERTY(Popup, std::shared_ptr<UIElement>, Child, PropertyMetadata())
PLATFORM_UI_PROPERTY(Popup, bool, IsOpen, PropertyMetadata(false))
PLATFORM_UI_PROPERTY(Popup, bool, IsLightDismissEnabled, PropertyMetadata(false))
PLATFORM_UI_PROPERTY(Popup, double, HorizontalOffset, PropertyMetadata(0.0))
PLATFORM_UI_PROPERTY(Popup, double, VerticalOffset, PropertyMetadata(0.0))

Popup::Popup() = default;

// Takes the layer away without raising Closed: shared_from_this can no longer be used during
// destruction.
Popup::~Popup() {
  if (auto window = window_.lock(); window && shown_) window->Popups().Close(*shown_);
}

// The popup itself takes no room: its child lives in the popup layer.
Size Popup::MeasureOverride(Size) { return {}; }
Size Popup::ArrangeOverride(Size) { return {}; }

// A popup outside any tree falls back to the current window, which may be null.
Window* Popup::TargetWindow() const {
  if (auto* window = OwnerWindow()) return window;
  return Window::Current().get();
}

// In a tree, the offsets are mapped from the popup's own place: at (100, 50) with offsets 10 and
// 20 and no scaling, the child lands at (110, 70).
Point Popup::Position() const {
  Point offset(HorizontalOffset(), VerticalOffset());
  if (!OwnerWindow()) return offset;
  return TransformToVisual(nullptr)->TransformPoint(offset);
}

// Throwing here stops a bad value before OnPropertyChanged acts on it.
void Popup::OnPropertyChanging(const DependencyProperty& property, const Runtime::Value& newValue) {
  FrameworkElement::OnPropertyChanging(property, newValue);
  // Open uses TargetWindow() without testing for null, so opening with no window is refused here.
  if (&property == &IsOpenProperty() && newValue.As<bool>() && !shown_ && !TargetWindow())
    throw Runtime::InvalidOperationException("There is no window to show the popup in.");
  if (&property == &ChildProperty()) {
    auto child = newValue.As<std::shared_ptr<UIElement>>();
    // Child() is still the old value at this point. Setting the same child again is let through,
    // since while open it has the popup root as its parent.
    if (child && child != Child() && (child->VisualParent() || child->OwnerWindow()))
      throw Runtime::InvalidOperationException("The element is already the child of another element.");
  }
}

void Popup::OnPropertyChanged(const DependencyPropertyChangedEventArgs& args) {
  FrameworkElement::OnPropertyChanged(args);
  const auto& property = args.Property();
  if (&property == &IsOpenProperty()) {
    if (IsOpen()) Open(true);
    else Close(true);
  } else if (&property == &ChildProperty() || &property == &IsLightDismissEnabledProperty()) {
    if (shown_) {
      // Shown again with its new child or way of closing; it never closed for its listeners.
      Close(false);
      Open(false);
    }
  } else if (&property == &HorizontalOffsetProperty() || &property == &VerticalOffsetProperty()) {
    if (auto window = window_.lock(); window && shown_) window->Popups().MoveTo(*shown_, Position());
  }
}

// Does nothing when already shown or when there is no child. With raise false, the layer is
// replaced without telling listeners.
void Popup::Open(bool raise) {
  auto child = Child();
  if (shown_ || !child) return;
  auto* window = TargetWindow();
  PopupRoot::Layer layer;
  layer.element = child;
  layer.kind = IsLightDismissEnabled() ? PopupLayerKind::LightDismiss : PopupLayerKind::Plain;
  layer.position = Position();
  std::weak_ptr<Popup> weak = std::static_pointer_cast<Popup>(shared_from_this());
  // Goes through the property instead of calling Close, so that IsOpen and the layer agree and
  // Closed is raised.
  layer.dismiss = [weak] {
    if (auto popup = weak.lock()) popup->IsOpen(false);
  };
  layer.end = layer.dismiss;
  window->Popups().Open(std::move(layer));
  // Recorded after the popup root has accepted the element; if that throws, the popup still counts
  // as not shown.
  shown_ = std::move(child);
  window_ = std::static_pointer_cast<Window>(window->shared_from_this());
  if (raise) Opened(shared_from_this(), {});
}

void Popup::Close(bool raise) {
  if (!shown_) return;
  // Emptying shown_ first makes a nested Close return at once. The local copy names the element to
  // remove, which is the old one when Child has just changed.
  auto shown = std::move(shown_);
  if (auto window = window_.lock()) window->Popups().Close(*shown);
  if (raise) Closed(shared_from_this(), {});
}

void Popup::OnLoadedStateChanged(bool loaded) {
  FrameworkElement::OnLoadedStateChanged(loaded);
  if (!loaded && shown_) IsOpen(false);
}

void Popup::OnLayoutUpdated() {
  FrameworkElement::OnLayoutUpdated();
  // Follows its place in the tree.
  if (auto window = window_.lock(); window && shown_ && OwnerWindow()) window->Popups().MoveTo(*shown_, Position());
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::Popup) {
  using namespace Platform::UI;
  using P = Popup;
  type.Base<FrameworkElement>().Attribute(ContentPropertyAttribute("Child"));
  RegisterProperty(type, P::ChildProperty(), &P::Child, &P::Child);
  RegisterProperty(type, P::IsOpenProperty(), &P::IsOpen, &P::IsOpen);
  RegisterProperty(type, P::IsLightDismissEnabledProperty(), &P::IsLightDismissEnabled, &P::IsLightDismissEnabled);
  RegisterProperty(type, P::HorizontalOffsetProperty(), &P::HorizontalOffset, &P::HorizontalOffset);
  RegisterProperty(type, P::VerticalOffsetProperty(), &P::VerticalOffset, &P::VerticalOffset);
}
