/*
 * Talks to the X server as a separate client, so tests see a window from outside the program that
 * owns it. Each call opens its own connection and closes it on return or on an exception, so no
 * state is kept between calls.
 */
#include "tests/platform/host/XServer.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdexcept>

namespace Lumiva::Testing {

namespace {

struct Connection {
  // A null name makes Xlib use the DISPLAY variable. When the constructor throws, the destructor
  // does not run, so XCloseDisplay never gets a null display.
  Connection() : display(XOpenDisplay(nullptr)) {
    if (!display) throw std::runtime_error("no X display");
  }
  ~Connection() { XCloseDisplay(display); }
  Display* display;
};

}  // namespace

void XServer::AskToClose(unsigned long window) {
  Connection connection;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(connection.display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(connection.display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the event to the client that created the window.
  XSendEvent(connection.display, window, False, NoEventMask, &event);
  // Waits until the server has handled the request, not until the program has reacted to it.
  XSync(connection.display, False);
}

unsigned long XServer::TransientFor(unsigned long window) {
  Connection connection;
  Window owner = 0;
  if (!XGetTransientForHint(connection.display, window, &owner)) return 0;
  return owner;
}

std::vector<std::uint8_t> XServer::ReadPixels(unsigned long window, int x, int y, int width, int height) {
  Connection connection;
  XImage* image = XGetImage(connection.display, window, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height),
                            AllPlanes, ZPixmap);
  if (!image) throw std::runtime_error("the window's pixels could not be read");
  std::vector<std::uint8_t> pixels;
  pixels.reserve(static_cast<std::size_t>(width) * height * 4);
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      // XGetPixel hides the image's row padding and byte order. A pixel 0x112233 is stored as 33,
      // 22, 11, ff.
      unsigned long pixel = XGetPixel(image, column, row);
      pixels.push_back(static_cast<std::uint8_t>(pixel & 0xff));
      pixels.push_back(static_cast<std::uint8_t>((pixel >> 8) & 0xff));
      pixels.push_back(static_cast<std::uint8_t>((pixel >> 16) & 0xff));
      pixels.push_back(0xff);
    }
  }
  XDestroyImage(image);
  return pixels;
}

}  // namespace Lumiva::Testing
