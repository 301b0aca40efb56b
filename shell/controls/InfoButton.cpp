/*
 * Opens an element's context flyout when the pointer enters it and hides it again through three
 * pointer handlers. Applying the template looks up the parts, loading subscribes to them and to
 * the control's grandparent, and unloading drops the subscriptions on the parts. The closing
 * handlers all go through CloseUnlessOver, which hit-tests the pointer position in the window's
 * content and decides from the elements found there.
 */
#include "shell/controls/InfoButton.h"

#include <algorithm>

#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/popups/FlyoutBase.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/core/VisualTreeHelper.h"
#include "platform/ui/window/Window.h"

namespace LumivaPro::CustomControl {

using namespace Platform::UI;
using Platform::Runtime::Value;

PLATFORM_UI_PROPERTY(InfoButton, std::optional<std::string>, ResourceName, PropertyMetadata(nullptr))
PLATFORM_UI_PROPERTY(InfoButton, Value, Content, PropertyMetadata(nullptr))

InfoButton::InfoButton() {
  Loaded.add([this](const Sender& sender, const RoutedEventArgs& e) { InfoButton_Loaded(sender, e); });
  Unloaded.add([this](const Sender& sender, const RoutedEventArgs& e) { InfoButton_Unloaded(sender, e); });
}

Platform::Runtime::Type InfoButton::DefaultStyleKey() const { return Platform::Runtime::Type::Of<InfoButton>(); }

void InfoButton::OnApplyTemplate() {
  Control::OnApplyTemplate();
  // A part that is absent from the template, or of another type, becomes null here, which is why
  // InfoButton_Loaded tests the icon and the content presenter before it subscribes to them.
  _rootGrid = std::dynamic_pointer_cast<Grid>(GetTemplateChild("RootGrid"));
  _vectorResource = std::dynamic_pointer_cast<UIElement>(GetTemplateChild("VectorResource"));
  _contentPresenter = std::dynamic_pointer_cast<ContentPresenter>(GetTemplateChild("ContentPresenter"));
}

void InfoButton::InfoButton_Loaded(const Sender&, const RoutedEventArgs&) {
  if (_vectorResource)
    iconEntered_ = _vectorResource->PointerEntered.add(
        [this](const Sender& s, PointerRoutedEventArgs& e) { _vectorResource_PointerEntered(s, e); });
  if (_contentPresenter)
    contentExited_ = _contentPresenter->PointerExited.add(
        [this](const Sender& s, PointerRoutedEventArgs& e) { ContentPointerExited(s, e); });
  // The host is two levels up the visual tree. Without one the parts keep the handlers added
  // above, but no host movement is watched and the flyout gets no pass-through element.
  auto parent = VisualTreeHelper::GetParent(*this);
  auto host = parent ? VisualTreeHelper::GetParent(*parent) : nullptr;
  if (!host) return;
  // The host's handlers live as long as the host; they reach this button only while it exists.
  std::weak_ptr<InfoButton> weak = std::static_pointer_cast<InfoButton>(shared_from_this());
  host->PointerMoved.add([weak](const Sender& s, PointerRoutedEventArgs& e) {
    if (auto self = weak.lock()) self->Grid_PointerMoved(s, e);
  });
  host->PointerExited.add([weak](const Sender& s, PointerRoutedEventArgs& e) {
    if (auto self = weak.lock()) self->Element_PointerExited(s, e);
  });
  if (_vectorResource)
    if (auto flyout = _vectorResource->ContextFlyout()) flyout->OverlayInputPassThroughElement(host);
}

void InfoButton::InfoButton_Unloaded(const Sender&, const RoutedEventArgs&) {
  if (_vectorResource) _vectorResource->PointerEntered.remove(iconEntered_);
  if (_contentPresenter) _contentPresenter->PointerExited.remove(contentExited_);
}

void InfoButton::_vectorResource_PointerEntered(const Sender&, PointerRoutedEventArgs&) {
  if (auto flyout = _vectorResource->ContextFlyout()) flyout->ShowAt(_vectorResource);
}

void InfoButton::ContentPointerExited(const Sender&, PointerRoutedEventArgs& e) { CloseUnlessOver(e, Keepers::Content); }

void InfoButton::Element_PointerExited(const Sender&, PointerRoutedEventArgs& e) { CloseUnlessOver(e, Keepers::ContentAndIcon); }

void InfoButton::Grid_PointerMoved(const Sender&, PointerRoutedEventArgs& e) { CloseUnlessOver(e, Keepers::ContentAndIcon); }

// With Keepers::Content the icon does not count, so a pointer that leaves the content and lands on
// the icon hides the flyout; with ContentAndIcon the same position keeps it open. Nothing is
// hidden while the window has no content or the icon part is missing.
void InfoButton::CloseUnlessOver(const PointerRoutedEventArgs& e, Keepers keepers) {
  auto* window = OwnerWindow();
  auto content = window ? window->Content() : nullptr;
  if (!content || !_vectorResource) return;
  // The position is taken relative to the same element that is searched below, so both use one
  // coordinate space.
  Point at = e.GetCurrentPoint(content).Position;
  auto hits = VisualTreeHelper::FindElementsInHostCoordinates(at, content, true);
  // Elements are compared by identity, and a null part never counts as hit.
  auto holds = [&](const std::shared_ptr<UIElement>& element) {
    return element && std::find(hits.begin(), hits.end(), element) != hits.end();
  };
  if (holds(_contentPresenter) || (keepers == Keepers::ContentAndIcon && holds(_vectorResource))) return;
  if (auto flyout = _vectorResource->ContextFlyout()) flyout->Hide();
}

}  // namespace LumivaPro::CustomControl

PLATFORM_TYPE(LumivaPro::CustomControl::InfoButton) {
  using namespace Platform::UI;
  using C = LumivaPro::CustomControl::InfoButton;
  type.Base<Control>();
  RegisterProperty(type, C::ResourceNameProperty(), &C::ResourceName, &C::ResourceName);
  RegisterProperty(type, C::ContentProperty(), &C::Content, &C::Content);
}
