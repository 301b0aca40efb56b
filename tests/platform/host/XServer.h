#pragma once

#include <cstdint>
#include <vector>

namespace Lumiva::Testing {

// What a window manager or a screen reader would do through the X server, for the host's tests.
// Xlib's headers stay in XServer.cpp: their macros clash with our names.
class XServer {
 public:
  // Asks the window to close the way a window manager's close button does (WM_DELETE_WINDOW).
  static void AskToClose(unsigned long window);
  // The window a dialog says it belongs to (WM_TRANSIENT_FOR); 0 when it names none.
  static unsigned long TransientFor(unsigned long window);
  // The window's pixels in a rectangle of device pixels, as the server holds them: BGRX rows.
  static std::vector<std::uint8_t> ReadPixels(unsigned long window, int x, int y, int width, int height);
};

}  // namespace Lumiva::Testing
