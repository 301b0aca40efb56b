#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/web/IWebViewBackend.h"

namespace Lumiva::Testing {

// Stands in for the desktop's web engine while it lives: every web view loaded meanwhile gets a
// back-end that records what the view asked of it, and the test plays the pages' part through it
// (navigations starting and ending, script notifications, new windows, the keyboard). Puts the
// previous back-end back when it goes.
class ScriptedWebView {
 public:
  struct Backend : Platform::UI::IWebViewBackend {
    explicit Backend(Platform::UI::IWebViewEvents& owner) : events(owner) {}
    void Navigate(const std::string& uri) override { navigations.push_back(uri); }
    void Place(const Platform::UI::Rect& at, bool show) override {
      bounds = at;
      shown = show;
      ++placements;
    }

    Platform::UI::IWebViewEvents& events;
    std::vector<std::string> navigations;
    Platform::UI::Rect bounds;
    bool shown = false;
    int placements = 0;
  };

  ScriptedWebView() {
    previous_ = Platform::UI::WebViewBackends::Install([state = state_](Platform::UI::IWebViewEvents& events) {
      auto backend = std::make_unique<Backend>(events);
      state->alive = backend.get();
      ++state->made;
      return std::unique_ptr<Platform::UI::IWebViewBackend>(new Owned(std::move(backend), state));
    });
  }
  ~ScriptedWebView() { Platform::UI::WebViewBackends::Install(std::move(previous_)); }
  ScriptedWebView(const ScriptedWebView&) = delete;
  ScriptedWebView& operator=(const ScriptedWebView&) = delete;

  // The back-end of the view loaded last, while it lives; null otherwise.
  Backend* Live() const { return state_->alive; }
  int Made() const { return state_->made; }

  // The page side, on the live back-end; Start answers whether the navigation may go ahead.
  bool Start(const std::string& uri) const { return Live()->events.OnNavigationStarting(uri); }
  void Complete(const std::string& uri, bool success = true, std::uint32_t status = 200) const {
    Live()->events.OnNavigationCompleted(uri, success, status);
  }
  // A navigation the view asked for runs to its end: started, then completed.
  void Load(const std::string& uri) const {
    if (Start(uri)) Complete(uri);
  }
  void Notify(const std::string& callingUri, const std::string& value) const {
    Live()->events.OnScriptNotify(callingUri, value);
  }
  void NewWindow(const std::string& uri) const { Live()->events.OnNewWindowRequested(uri); }
  void TakeKeyboard() const { Live()->events.OnKeyboardTaken(); }

 private:
  struct State {
    Backend* alive = nullptr;
    int made = 0;
  };
  // Forgets the back-end in the state when the view lets go of it.
  struct Owned : Platform::UI::IWebViewBackend {
    Owned(std::unique_ptr<Backend> inner, std::shared_ptr<State> state) : inner_(std::move(inner)), state_(std::move(state)) {}
    ~Owned() override {
      if (state_->alive == inner_.get()) state_->alive = nullptr;
    }
    void Navigate(const std::string& uri) override { inner_->Navigate(uri); }
    void Place(const Platform::UI::Rect& at, bool show) override { inner_->Place(at, show); }

   private:
    std::unique_ptr<Backend> inner_;
    std::shared_ptr<State> state_;
  };

  std::shared_ptr<State> state_ = std::make_shared<State>();
  Platform::UI::WebViewBackendFactory previous_;
};

}  // namespace Lumiva::Testing
