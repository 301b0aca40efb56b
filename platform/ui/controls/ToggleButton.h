#pragma once

#include <optional>

#include "platform/ui/controls/ButtonBase.h"

namespace Platform::UI {

// A button that keeps a state: checked, unchecked, or (three-state only) indeterminate, shown as
// an empty IsChecked. A click moves unchecked -> checked -> indeterminate (three-state) -> unchecked.
class ToggleButton : public ButtonBase {
 public:
  ToggleButton();

  std::optional<bool> IsChecked() const;
  void IsChecked(std::optional<bool> value);
  bool IsThreeState() const;
  void IsThreeState(bool value);

  static const DependencyProperty& IsCheckedProperty();
  static const DependencyProperty& IsThreeStateProperty();

  RoutedEvent<RoutedEventArgs> Checked;
  RoutedEvent<RoutedEventArgs> Unchecked;
  RoutedEvent<RoutedEventArgs> Indeterminate;

 protected:
  void OnClick() override;
  virtual void OnToggle();
  void OnPropertyChanged(const DependencyPropertyChangedEventArgs& args) override;
};

}  // namespace Platform::UI
