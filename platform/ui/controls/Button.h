/*
 * A ButtonBase that can be created directly, with nothing else added.
 */
#pragma once

#include "platform/ui/controls/ButtonBase.h"

namespace Platform::UI {

class Button : public ButtonBase {
 public:
  Button();
};

}  // namespace Platform::UI
