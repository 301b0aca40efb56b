#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/web/IWebViewBackend.h"

namespace Platform::Host {

class HostWindow;

// The desktop's web view behind a Platform::UI::WebView: a WebKit view that is a native child of
// the host window, placed over the element's rectangle at the window's scale (view pixels are the
// toolkit's own units) and hidden while the element says so.
//
// Only http and https navigations go ahead, in every frame: WebKit does not say which frame a
// navigation is for, so each one is put to the element. New windows never open here: their
// address goes to the element, which hands it to the system's browser. Downloads are refused.
// Pages get window.external.notify(text), which reaches the element with the address of the
// document it came from. Nothing is kept: the pages' data live in memory and go with the views.
// The trace names hosts only.
//
// The element hears of everything but a starting navigation from the dispatcher, after WebKit's
// signal has returned; a starting navigation is asked in place, since its answer decides it.
// Made and used on the desktop's thread, which is the user-interface thread of the window.
class DesktopWebView final : public UI::IWebViewBackend {
 public:
  // What the views of one window share: the window, and the web engine's memory-only data.
  struct Engine;
  DesktopWebView(std::shared_ptr<Engine> engine, UI::IWebViewEvents& events);
  ~DesktopWebView() override;
  DesktopWebView(const DesktopWebView&) = delete;
  DesktopWebView& operator=(const DesktopWebView&) = delete;

  void Navigate(const std::string& uri) override;
  void Place(const UI::Rect& bounds, bool shown) override;

  // Makes the web views of `window`; they may outlive it (they then show nothing).
  static UI::WebViewBackendFactory For(const HostWindow& window);

  // Where the native view lies in the window, in device pixels, while it is shown on the screen.
  struct Area {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Area&) const = default;
  };
  std::optional<Area> Shown() const;
  // The native view has the keyboard.
  bool HasKeyboard() const;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace Platform::Host
