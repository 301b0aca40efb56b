/*
 * A ToggleButton as a type of its own, adding only a constructor.
 */
#pragma once

#include "platform/ui/controls/ToggleButton.h"

namespace Platform::UI {

class CheckBox : public ToggleButton {
 public:
  CheckBox();
};

}  // namespace Platform::UI
