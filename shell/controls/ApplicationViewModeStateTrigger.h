#pragma once

#include <cstdint>
#include <memory>

#include "platform/runtime/Event.h"
#include "platform/ui/window/ApplicationView.h"
#include "platform/ui/animation/StateTriggerBase.h"

namespace Platform::UI {
class Window;
}

namespace Lumiva {

// Active while the current view shows ApplicationViewMode. The view mode has no change event of
// its own: the trigger looks again when the window's size changes and when its property changes.
class ApplicationViewModeStateTrigger : public Platform::UI::StateTriggerBase {
 public:
  ApplicationViewModeStateTrigger();
  ~ApplicationViewModeStateTrigger() override;

  Platform::UI::ApplicationViewMode ApplicationViewMode() const;
  void ApplicationViewMode(Platform::UI::ApplicationViewMode value);
  static const Platform::UI::DependencyProperty& ApplicationViewModeProperty();

  static void ApplicationViewModePropertyChanged(Platform::UI::DependencyObject& d,
                                                 const Platform::UI::DependencyPropertyChangedEventArgs& e);
  void UpdateSate();

 private:
  std::weak_ptr<Platform::UI::Window> window_;
  Platform::Runtime::EventToken sizeChanged_{};
};

}  // namespace Lumiva
