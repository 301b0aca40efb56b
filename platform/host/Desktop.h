#pragma once

namespace Platform::Host {

// The connection to the desktop's display, opened once per process before any host window.
class Desktop {
 public:
  Desktop() = delete;
  // Connects to the display the environment names; false when there is none to open.
  static bool Open();
  static bool IsOpen();
};

}  // namespace Platform::Host
