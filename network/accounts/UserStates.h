#pragma once

#include "platform/ui/core/DependencyObject.h"
#include "platform/ui/core/DependencyProperty.h"
#include "platform/ui/core/Visibility.h"

namespace LumivaPro::Network {

// The follow and following visibilities of a user card; both collapsed by default.
class UserStates : public Platform::UI::DependencyObject {
 public:
  static const Platform::UI::DependencyProperty& FollowVisibilityProperty();
  static const Platform::UI::DependencyProperty& FollowingVisibilityProperty();

  Platform::UI::Visibility FollowVisibility() const;
  void FollowVisibility(Platform::UI::Visibility value);
  Platform::UI::Visibility FollowingVisibility() const;
  void FollowingVisibility(Platform::UI::Visibility value);
};

}  // namespace LumivaPro::Network
