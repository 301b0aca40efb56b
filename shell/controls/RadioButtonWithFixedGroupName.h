#pragma once

#include <memory>

#include "platform/ui/controls/RadioButton.h"

namespace Lumiva::UserControls {

// A radio button in the one group "RadioButtonWithFixedGroupName", so that all such buttons of the
// application exclude each other, whatever page they are on.
class RadioButtonWithFixedGroupName : public Platform::UI::RadioButton {
 public:
  // A button joins its group once it is owned, so it is made here (markup makes it here too).
  static std::shared_ptr<RadioButtonWithFixedGroupName> Create();
  RadioButtonWithFixedGroupName() = default;
};

}  // namespace Lumiva::UserControls
