#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Bitmap.h"
#include "platform/host/HostWindow.h"
#include "platform/host/MainLoop.h"
#include "platform/ui/layout/Canvas.h"
#include "platform/ui/media/SolidColorBrush.h"
#include "platform/ui/window/Window.h"
#include "tests/support/DispatcherTest.h"

namespace Lumiva::Testing {

// A real desktop window on the virtual display, driven by the test's dispatcher through the
// desktop's loop. Input comes from other processes (xdotool, xclip) through the X server, so
// waits are for events, bounded by a limit, never sleeps.
class DesktopTest : public DispatcherTest {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  // Runs the desktop's loop until `done` holds; false when it did not within `limit`.
  bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10));
  // Whether the loop keeps serving the window while a program runs: a program that asks this
  // window for something (the clipboard) needs it; input sent through the server is better left
  // waiting, so that the test sees all of it arrive at once.
  enum class Serve { No, Yes };
  // Runs a program to its end; its exit status, and its standard output in `output`. A program
  // still running after 20 s is killed and gives -1.
  int Run(const std::vector<std::string>& command, std::string* output = nullptr, const std::string& input = {},
          Serve serve = Serve::No);
  // xdotool with the window's id where "%w" stands.
  int Tool(std::vector<std::string> arguments);
  // Gives the window the keyboard and waits until it knows.
  void Focus(Platform::Host::HostWindow& shown);
  // Device pixels of a view position, as text for xdotool.
  std::string Device(double view) const;
  // Moves the pointer to a view position in the window.
  void MoveTo(double x, double y);
  void Settle();
  // Waits until the dispatcher is idle and every damaged region is painted.
  void Drawn();
  // A region of the window, in view pixels, as the X server shows it.
  std::shared_ptr<Platform::Graphics::Bitmap> Screen(int x, int y, int width, int height);

  // A page of elements placed at fixed positions: the window's content in tests that build one.
  static std::shared_ptr<Platform::UI::SolidColorBrush> Brush(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return std::make_shared<Platform::UI::SolidColorBrush>(Platform::UI::Color{255, r, g, b});
  }
  template <class T>
  std::shared_ptr<T> Place(std::shared_ptr<T> element, double x, double y, double width, double height) {
    element->Width(width);
    element->Height(height);
    Platform::UI::Canvas::SetLeft(*element, x);
    Platform::UI::Canvas::SetTop(*element, y);
    page->Children().Append(element);
    return element;
  }

  std::string Id() const { return std::to_string(host->NativeId()); }
  int Scale() const { return host->Scale(); }

  std::unique_ptr<Platform::Host::MainLoop> loop;
  std::shared_ptr<Platform::UI::Window> window;
  std::unique_ptr<Platform::Host::HostWindow> host;
  std::shared_ptr<Platform::UI::Canvas> page = std::make_shared<Platform::UI::Canvas>();
};

}  // namespace Lumiva::Testing
