#pragma once

#include "platform/ui/core/Control.h"

namespace Platform::UI {

class RoutedEventArgs;

// An on/off switch: a tap, Space or Enter turns it over.
class ToggleSwitch : public Control {
 public:
  ToggleSwitch();

  bool IsOn() const;
  void IsOn(bool value);
  static const DependencyProperty& IsOnProperty();

  RoutedEvent<RoutedEventArgs> Toggled;

 protected:
  void OnTapped(TappedRoutedEventArgs& args) override;
  void OnKeyDown(KeyRoutedEventArgs& args) override;
  void OnPropertyChanged(const DependencyPropertyChangedEventArgs& args) override;
};

}  // namespace Platform::UI
