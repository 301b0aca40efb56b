/*
 * Turns clicks into changes of IsChecked, and changes of IsChecked into events. OnClick calls
 * OnToggle, which just sets the property; Checked, Unchecked and Indeterminate are raised from
 * OnPropertyChanged, so setting IsChecked from code raises them too.
 */
#include "platform/ui/controls/ToggleButton.h"

#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/RoutedEventArgs.h"
#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

PLATFORM_UI_PROPERTY(ToggleButton, std::optional<bool>, IsChecked, PropertyMetadata(false))
PLATFORM_UI_PROPERTY(ToggleButton, bool, IsThreeState, PropertyMetadata(false))

ToggleButton::ToggleButton() = default;

void ToggleButton::OnClick() {
  // The state moves before the base class handles the click, so whatever runs from there reads the
  // new IsChecked.
  OnToggle();
  ButtonBase::OnClick();
}

void ToggleButton::OnToggle() {
  auto checked = IsChecked();
  // An empty optional equals neither false nor true, so indeterminate falls to the last branch and
  // becomes unchecked.
  if (checked == false) IsChecked(true);
  else if (checked == true && IsThreeState()) IsChecked(std::nullopt);
  else IsChecked(false);
}

void ToggleButton::OnPropertyChanged(const DependencyPropertyChangedEventArgs& args) {
  ButtonBase::OnPropertyChanged(args);
  if (&args.Property() != &IsCheckedProperty()) return;
  auto checked = args.NewValue().As<std::optional<bool>>();
  RoutedEventArgs event;
  event.OriginalSource(shared_from_this());
  if (!checked) Indeterminate(shared_from_this(), event);
  else if (*checked) Checked(shared_from_this(), event);
  else Unchecked(shared_from_this(), event);
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::ToggleButton) {
  using namespace Platform::UI;
  using T = ToggleButton;
  type.Base<ButtonBase>();
  RegisterProperty(type, T::IsCheckedProperty(), &T::IsChecked, &T::IsChecked);
  RegisterProperty(type, T::IsThreeStateProperty(), &T::IsThreeState, &T::IsThreeState);
}
