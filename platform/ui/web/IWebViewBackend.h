#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/core/Rect.h"

namespace Platform::UI {

// What a web view's back-end tells its element. Calls come on the user-interface thread; the
// element applies its policy and raises its events.
class IWebViewEvents {
 public:
  virtual ~IWebViewEvents() = default;
  // A navigation of the view's main document is about to start; false stops it.
  virtual bool OnNavigationStarting(const std::string& uri) = 0;
  virtual void OnNavigationCompleted(const std::string& uri, bool success, std::uint32_t httpStatus) = 0;
  // A page's window.external.notify(value), with the address of the document that called it.
  virtual void OnScriptNotify(const std::string& callingUri, const std::string& value) = 0;
  virtual void OnNewWindowRequested(const std::string& uri) = 0;
  // The native view took the keyboard.
  virtual void OnKeyboardTaken() = 0;
};

// Shows a web view's pages: the desktop's web engine in the program, a scripted one in tests. It
// lives while its element is loaded and never outlives the element's events.
class IWebViewBackend {
 public:
  virtual ~IWebViewBackend() = default;
  // Loads an http or https address (the element has checked it).
  virtual void Navigate(const std::string& uri) = 0;
  // Where the element lies, in view units of its window, and whether the view shows at all.
  virtual void Place(const Rect& bounds, bool shown) = 0;
};

// Makes a back-end for an element's events.
using WebViewBackendFactory = std::function<std::unique_ptr<IWebViewBackend>(IWebViewEvents& events)>;

// The process's web-view back-end: installed by the desktop host once its window exists, absent
// headless (a web view then fails every navigation).
class WebViewBackends {
 public:
  WebViewBackends() = delete;
  // Returns the factory it replaced.
  static WebViewBackendFactory Install(WebViewBackendFactory factory);
  static WebViewBackendFactory Current();
};

}  // namespace Platform::UI
