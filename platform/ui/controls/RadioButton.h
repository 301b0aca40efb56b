#pragma once

#include <string>

#include "platform/ui/controls/ToggleButton.h"

namespace Platform::UI {

// Checking a radio button unchecks the others of its group. A named group spans the whole
// process, whatever tree its buttons are in; buttons without a name form a group with their
// unnamed siblings. A click only ever checks.
class RadioButton : public ToggleButton {
 public:
  RadioButton();
  ~RadioButton() override;

  std::string GroupName() const;
  void GroupName(std::string value);
  static const DependencyProperty& GroupNameProperty();

 protected:
  void OnToggle() override;
  void OnPropertyChanged(const DependencyPropertyChangedEventArgs& args) override;

 private:
  void UncheckOthers();
};

}  // namespace Platform::UI
