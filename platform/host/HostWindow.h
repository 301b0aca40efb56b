#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/core/Size.h"

namespace Platform::UI {
class Window;
}

namespace Platform::Host {

// The desktop window showing a platform window: it presents it when the window is activated,
// reports its size and scale, feeds it the desktop's input and text input, shows its pointer
// shape, and paints what its element tree draws. The close button asks the window, which may
// defer or refuse; once it has closed, the desktop window goes away.
//
// Needs an open Desktop; lives on the window's dispatcher thread.
class HostWindow {
 public:
  struct Options {
    std::string title = "LumivaPro";
    // The icon the desktop entry installs, by its theme name.
    std::string iconName = "lumivapro";
    UI::Size defaultSize{1280, 720};
    UI::Size minimumSize{640, 480};
  };

  explicit HostWindow(std::shared_ptr<UI::Window> window);
  HostWindow(std::shared_ptr<UI::Window> window, Options options);
  ~HostWindow();
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;

  // The desktop's identifier of the shown window (an X window id), for tools that aim at it.
  unsigned long NativeId() const;
  bool IsShown() const;
  // The desktop window has the keyboard.
  bool HasFocus() const;
  // Device pixels per view pixel.
  int Scale() const;
  // The name of the pointer shape the desktop window shows.
  std::string CursorName() const;

  // What painting has cost so far: device pixels copied onto the desktop window, and paints.
  std::uint64_t PaintedPixels() const;
  std::uint64_t PaintCount() const;
  // Damage has been taken from the window and not yet painted.
  bool HasDamageToPaint() const;

  struct Impl;
  // For the host's own services, whose dialogs sit over this window.
  Impl& Internal() const { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace Platform::Host
