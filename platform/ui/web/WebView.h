#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/runtime/Event.h"
#include "platform/ui/core/FrameworkElement.h"
#include "platform/ui/web/IWebViewBackend.h"
#include "platform/ui/web/WebViewEventArgs.h"

namespace Platform::UI {

class Window;

// A web page in the element tree, shown by the process's back-end (WebViewBackends) over the
// element's rectangle while the element is loaded.
//
// The policy lives here, whatever shows the pages: only http and https addresses are navigated
// (a page's own links too); a script notification counts only from a document of the origin the
// view was last sent to, and only up to MaxNotifyLength bytes; new windows go to the system's
// browser through the launcher. The native view hides while the element or one of its ancestors
// is not visible, and while anything lies over the window's page (Window::OverlayCount). Without
// a back-end a navigation completes as failed. Refusals go to the diagnostic trace, which names
// hosts only. User-interface thread.
class WebView : public FrameworkElement, private IWebViewEvents {
 public:
  static constexpr std::size_t MaxNotifyLength = 64 * 1024;

  WebView();
  ~WebView() override;

  // The address last navigated to; setting it navigates.
  std::string Source() const;
  void Source(std::string value);
  static const DependencyProperty& SourceProperty();

  void Navigate(const std::string& uri);

  Runtime::Event<const std::shared_ptr<Runtime::Object>&, WebViewNavigationStartingEventArgs&> NavigationStarting;
  Runtime::Event<const std::shared_ptr<Runtime::Object>&, const WebViewNavigationCompletedEventArgs&> NavigationCompleted;
  Runtime::Event<const std::shared_ptr<Runtime::Object>&, const NotifyEventArgs&> ScriptNotify;
  Runtime::Event<const std::shared_ptr<Runtime::Object>&, WebViewNewWindowRequestedEventArgs&> NewWindowRequested;

 protected:
  Size MeasureOverride(Size availableSize) override;
  void OnLoadedStateChanged(bool loaded) override;
  void OnLayoutUpdated() override;

 private:
  bool OnNavigationStarting(const std::string& uri) override;
  void OnNavigationCompleted(const std::string& uri, bool success, std::uint32_t httpStatus) override;
  void OnScriptNotify(const std::string& callingUri, const std::string& value) override;
  void OnNewWindowRequested(const std::string& uri) override;
  void OnKeyboardTaken() override;

  void Start(const std::string& uri);
  void FailLater(const std::string& uri);
  void UpdatePlacement();
  bool IsShownInTree() const;

  std::unique_ptr<IWebViewBackend> backend_;
  // The origin of the address the view was last sent to.
  std::string origin_;
  // Set by Navigate itself, so that the property's change does not navigate again.
  bool settingSource_ = false;
  std::weak_ptr<Window> window_;
  Runtime::EventToken overlayToken_{};
  Rect placed_;
  bool shown_ = false;
};

}  // namespace Platform::UI
