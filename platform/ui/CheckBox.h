/*
 * Declares a ToggleButton that adds nothing but its own constructor.
 */
#pragma once

#include "platform/ui/ToggleButton.h"

namespace Platform::UI {

class CheckBox : public ToggleButton {
 public:
  CheckBox();
};

}  // namespace Platform::UI
