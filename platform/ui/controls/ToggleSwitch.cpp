/*
 * Flips IsOn on a tap, Space or Enter and raises Toggled from the property change, so setting IsOn
 * from code raises it too. Both input handlers let the base class go first and leave input that is
 * already handled alone.
 */
#include "platform/ui/controls/ToggleSwitch.h"

#include "platform/ui/input/KeyRoutedEventArgs.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/RoutedEventArgs.h"
#include "platform/ui/input/TappedRoutedEventArgs.h"
#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

PLATFORM_UI_PROPERTY(ToggleSwitch, bool, IsOn, PropertyMetadata(false))

ToggleSwitch::ToggleSwitch() = default;

void ToggleSwitch::OnTapped(TappedRoutedEventArgs& args) {
  Control::OnTapped(args);
  if (args.Handled()) return;
  // Set before IsOn changes, so the input already counts as handled when Toggled handlers run.
  args.Handled(true);
  IsOn(!IsOn());
}

void ToggleSwitch::OnKeyDown(KeyRoutedEventArgs& args) {
  Control::OnKeyDown(args);
  if (args.Handled() || (args.Key() != VirtualKey::Space && args.Key() != VirtualKey::Enter)) return;
  args.Handled(true);
  IsOn(!IsOn());
}

void ToggleSwitch::OnPropertyChanged(const DependencyPropertyChangedEventArgs& args) {
  Control::OnPropertyChanged(args);
  if (&args.Property() != &IsOnProperty()) return;
  // Just the source is filled in; a handler learns the new state by reading IsOn.
  RoutedEventArgs event;
  event.OriginalSource(shared_from_this());
  Toggled(shared_from_this(), event);
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::ToggleSwitch) {
  using namespace Platform::UI;
  type.Base<Control>();
  RegisterProperty(type, ToggleSwitch::IsOnProperty(), &ToggleSwitch::IsOn, &ToggleSwitch::IsOn);
}
