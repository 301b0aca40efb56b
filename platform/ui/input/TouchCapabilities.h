#pragma once

#include <string_view>

namespace Platform::UI {

// Whether the machine has a touch screen, read from the kernel's list of input devices
// (/proc/bus/input/devices) on each call. Without that list (a sandbox) there is none.
class TouchCapabilities {
 public:
  // The number of touch screens.
  static int TouchPresent();

  // Counts the touch screens in a text of that list: devices that report positions directly on
  // the screen, by multi-touch slots or by a single touch contact. Pen digitizers are not touch.
  static int CountTouchDevices(std::string_view inputDevices);
};

}  // namespace Platform::UI
