/*
 * Registers two dependency properties and gives each a typed getter and setter. The accessors keep
 * no copy: values live in the DependencyObject, under the property that the static functions
 * return.
 */
#include "network/accounts/UserStates.h"

namespace LumivaPro::Network {

using Platform::UI::DependencyProperty;
using Platform::UI::PropertyMetadata;
using Platform::UI::Visibility;

const DependencyProperty& UserStates::FollowVisibilityProperty() {
  // Initialisation of a local static runs once even when threads arrive together, so the name is
  // not registered twice.
  static const auto& property = DependencyProperty::Register<Visibility>(
      "FollowVisibility", typeid(UserStates), PropertyMetadata(Visibility::Collapsed));
  return property;
}

const DependencyProperty& UserStates::FollowingVisibilityProperty() {
  static const auto& property = DependencyProperty::Register<Visibility>(
      "FollowingVisibility", typeid(UserStates), PropertyMetadata(Visibility::Collapsed));
  return property;
}

// Whichever accessor runs first also triggers the registration, so no separate set-up call is
// needed.
Visibility UserStates::FollowVisibility() const { return GetValue<Visibility>(FollowVisibilityProperty()); }
void UserStates::FollowVisibility(Visibility value) { SetValue(FollowVisibilityProperty(), value); }
Visibility UserStates::FollowingVisibility() const { return GetValue<Visibility>(FollowingVisibilityProperty()); }
void UserStates::FollowingVisibility(Visibility value) { SetValue(FollowingVisibilityProperty(), value); }

}  // namespace LumivaPro::Network
