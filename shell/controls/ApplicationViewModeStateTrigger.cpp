/*
 * Sets the trigger active when the current view's mode equals the wanted one, and inactive when it
 * does not. The constructor subscribes to the window, the property callback covers a change of the
 * wanted mode, and both end in UpdateSate.
 */
#include "shell/controls/ApplicationViewModeStateTrigger.h"

#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/window/Window.h"

namespace Lumiva {

using Platform::UI::PropertyMetadata;

PLATFORM_UI_PROPERTY(ApplicationViewModeStateTrigger, Platform::UI::ApplicationViewMode, ApplicationViewMode,
                     PropertyMetadata(Platform::UI::ApplicationViewMode::Default,
                                      &ApplicationViewModeStateTrigger::ApplicationViewModePropertyChanged))

ApplicationViewModeStateTrigger::ApplicationViewModeStateTrigger() {
  auto window = Platform::UI::Window::Current();
  // Without a window nothing is subscribed, and window_ stays empty for the destructor.
  if (!window) return;
  window_ = window;
  sizeChanged_ = window->SizeChanged.add([this](const auto&, const auto&) { UpdateSate(); });
}

ApplicationViewModeStateTrigger::~ApplicationViewModeStateTrigger() {
  // The handler holds a plain this, so it has to be removed before the trigger is gone. If the
  // window went first, lock gives null and there is nothing to remove.
  if (auto window = window_.lock()) window->SizeChanged.remove(sizeChanged_);
}

void ApplicationViewModeStateTrigger::ApplicationViewModePropertyChanged(
    Platform::UI::DependencyObject& d, const Platform::UI::DependencyPropertyChangedEventArgs&) {
  if (auto* trigger = dynamic_cast<ApplicationViewModeStateTrigger*>(&d)) trigger->UpdateSate();
}

void ApplicationViewModeStateTrigger::UpdateSate() {
  SetActive(Platform::UI::ApplicationView::GetForCurrentView()->ViewMode() == ApplicationViewMode());
}

}  // namespace Lumiva

PLATFORM_TYPE(Lumiva::ApplicationViewModeStateTrigger) {
  using T = Lumiva::ApplicationViewModeStateTrigger;
  type.Base<Platform::UI::StateTriggerBase>();
  Platform::UI::RegisterProperty(type, T::ApplicationViewModeProperty(), &T::ApplicationViewMode,
                                 &T::ApplicationViewMode);
}
