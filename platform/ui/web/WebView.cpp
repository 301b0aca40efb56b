/*
 * Shows web pages through a native back-end that exists only while the element is loaded. Navigate
 * checks the address, records its origin, stores it in Source and starts it; before loading, the
 * address waits in Source for OnLoadedStateChanged. UpdatePlacement keeps the native view in step
 * with layout, visibility and the window's overlays. The back-end reports through the
 * IWebViewEvents methods, which raise the element's events; navigations and script messages are
 * checked by address first.
 */
#include "platform/ui/web/WebView.h"

#include <cmath>
#include <optional>

#include "platform/net/Uri.h"
#include "platform/runtime/DiagnosticTrace.h"
#include "platform/runtime/GlobalSlot.h"
#include "platform/threading/Dispatcher.h"
#include "platform/threading/UnhandledErrors.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/input/InputManager.h"
#include "platform/ui/window/Launcher.h"
#include "platform/ui/window/Window.h"

namespace Platform::UI {

namespace {

Runtime::GlobalSlot<WebViewBackendFactory> g_backends;

void Trace(const std::string& line) { Runtime::DiagnosticTrace::Write("web view: " + line); }

// How the trace names an address: its host, or its scheme when it has none; never its path or query.
std::string Place(const std::string& address) {
  auto uri = Net::Uri::TryCreate(address);
  if (!uri || !uri->IsAbsoluteUri()) return "an address that cannot be read";
  if (!uri->Host().empty()) return uri->Host();
  // With no host only the scheme is named, so an address of scheme data gives "data:" and its
  // content stays out of the trace.
  return uri->Scheme() + ":";
}

// The address's origin when it is an absolute http or https address with a host.
std::optional<std::string> WebOrigin(const std::string& address) {
  // Serves both the check on a navigation and the origin compared in OnScriptNotify, so the two
  // agree on what a web address is.
  auto uri = Net::Uri::TryCreate(address);
  if (!uri || !uri->IsAbsoluteUri() || uri->Host().empty()) return std::nullopt;
  if (uri->Scheme() != "http" && uri->Scheme() != "https") return std::nullopt;
  return uri->Origin();
}

// Takes the address by value: the coroutine may run on after the caller's string is gone, and a
// reference would then dangle.
Threading::FireAndForget LaunchInBrowser(std::string uri) { co_await Launcher::LaunchUriAsync(uri); }

}  // namespace

WebViewBackendFactory WebViewBackends::Install(WebViewBackendFactory factory) {
  return g_backends.Exchange(std::move(factory));
}

WebViewBackendFactory WebViewBackends::Current() { return g_backends.Get(); }

PLATFORM_UI_PROPERTY_REGISTRATION(WebView, std::string, Source,
                                  PropertyMetadata(std::string(), [](DependencyObject& d, const auto& args) {
                                    auto& view = static_cast<WebView&>(d);
                                    // Setting Source navigates, and Navigate sets Source; the flag
                                    // keeps that second change from navigating again.
                                    if (!view.settingSource_) view.Navigate(args.NewValue().template As<std::string>());
                                  }))

WebView::WebView() = default;

WebView::~WebView() {
  if (auto window = window_.lock()) window->OverlayCountChanged.remove(overlayToken_);
}

std::string WebView::Source() const { return GetValue<std::string>(SourceProperty()); }
void WebView::Source(std::string value) { SetValue(SourceProperty(), std::move(value)); }

void WebView::Navigate(const std::string& uri) {
  VerifyAccess();
  auto origin = WebOrigin(uri);
  // A refusal returns before origin_ is touched, so script messages go on being judged by the last
  // accepted address.
  if (!origin) {
    Trace("refused a navigation to " + Place(uri));
    FailLater(uri);
    return;
  }
  origin_ = *origin;
  settingSource_ = true;
  Source(uri);
  settingSource_ = false;
  if (IsLoaded()) Start(uri);
}

void WebView::Start(const std::string& uri) {
  if (backend_) {
    backend_->Navigate(uri);
    return;
  }
  Trace("no web engine to show " + Place(uri));
  FailLater(uri);
}

void WebView::FailLater(const std::string& uri) {
  auto dispatcher = Dispatcher();
  if (!dispatcher) return;
  std::weak_ptr<WebView> weak = std::static_pointer_cast<WebView>(shared_from_this());
  // Posted rather than raised at once, so Navigate returns to its caller before handlers run. The
  // weak pointer does not keep the view alive for this; if it is gone by then, no event comes.
  dispatcher->Post(Threading::DispatcherPriority::Normal, [weak, uri] {
    if (auto self = weak.lock()) self->NavigationCompleted(self, WebViewNavigationCompletedEventArgs(uri, false, 0));
  });
}

// Asks for no room of its own, so its size has to come from the layout around it or from a size
// set on it.
Size WebView::MeasureOverride(Size) { return {}; }

void WebView::OnLoadedStateChanged(bool loaded) {
  FrameworkElement::OnLoadedStateChanged(loaded);
  // The token belongs to the window held so far, so the handler is removed before window_ changes;
  // otherwise each reload would add another one.
  if (auto window = window_.lock()) window->OverlayCountChanged.remove(overlayToken_);
  window_.reset();
  // A new back-end knows no placement yet. Forgetting the last one makes UpdatePlacement send the
  // bounds again even if they are the same as before the unload.
  shown_ = false;
  placed_ = {};
  if (!loaded) {
    backend_.reset();
    return;
  }
  if (auto* window = OwnerWindow()) {
    window_ = std::static_pointer_cast<Window>(window->shared_from_this());
    std::weak_ptr<WebView> weak = std::static_pointer_cast<WebView>(shared_from_this());
    // The window keeps this handler, so it holds the view weakly and does not extend its life.
    overlayToken_ = window->OverlayCountChanged.add([weak](const auto&, const auto&) {
      if (auto self = weak.lock()) self->UpdatePlacement();
    });
  }
  if (auto factory = WebViewBackends::Current()) backend_ = factory(*this);
  // A view shown again goes back to the page it showed.
  if (auto source = Source(); !source.empty()) Start(source);
  UpdatePlacement();
}

void WebView::OnLayoutUpdated() {
  FrameworkElement::OnLayoutUpdated();
  UpdatePlacement();
}

bool WebView::IsShownInTree() const {
  if (Visibility() != UI::Visibility::Visible) return false;
  // A collapsed ancestor leaves this element's own Visibility unchanged, so the whole chain of
  // parents is walked.
  for (auto parent = VisualParent(); parent; parent = parent->VisualParent())
    if (parent->Visibility() != UI::Visibility::Visible) return false;
  return true;
}

void WebView::UpdatePlacement() {
  if (!backend_) return;
  auto window = window_.lock();
  Rect bounds = TransformToRoot().TransformBounds({0, 0, ActualWidth(), ActualHeight()});
  // Any overlay in the window hides the native view. A NaN width or height already fails the test
  // against 0, while X and Y need isfinite.
  bool shown = window && IsLoaded() && IsShownInTree() && window->OverlayCount() == 0 && bounds.Width > 0 &&
               bounds.Height > 0 && std::isfinite(bounds.X) && std::isfinite(bounds.Y);
  // Runs after layout updates, many of which move nothing, so an unchanged placement is not sent
  // again.
  if (shown == shown_ && bounds == placed_) return;
  shown_ = shown;
  placed_ = bounds;
  backend_->Place(bounds, shown);
}

bool WebView::OnNavigationStarting(const std::string& uri) {
  // A page can start navigations by a link or a script that never went through Navigate, so the
  // address is checked here too. A stopped one raises no NavigationStarting.
  if (!WebOrigin(uri)) {
    Trace("stopped a navigation to " + Place(uri));
    return false;
  }
  WebViewNavigationStartingEventArgs args(uri);
  NavigationStarting(shared_from_this(), args);
  // Read as soon as the event returns, so a handler has to cancel before it returns.
  return !args.Cancel();
}

void WebView::OnNavigationCompleted(const std::string& uri, bool success, std::uint32_t httpStatus) {
  NavigationCompleted(shared_from_this(), WebViewNavigationCompletedEventArgs(uri, success, httpStatus));
}

void WebView::OnScriptNotify(const std::string& callingUri, const std::string& value) {
  auto origin = WebOrigin(callingUri);
  // origin_ is set by Navigate alone. If a link takes the view to another origin, that page's
  // messages are dropped, even though the navigation itself was allowed.
  if (!origin || *origin != origin_) {
    Trace("ignored a notification from " + Place(callingUri));
    return;
  }
  // The limit counts bytes, not characters, and a value of exactly MaxNotifyLength still passes.
  // The trace gives the size, not the content.
  if (value.size() > MaxNotifyLength) {
    Trace("ignored a notification of " + std::to_string(value.size()) + " bytes from " + Place(callingUri));
    return;
  }
  ScriptNotify(shared_from_this(), NotifyEventArgs(callingUri, value));
}

void WebView::OnNewWindowRequested(const std::string& uri) {
  WebViewNewWindowRequestedEventArgs args(uri);
  NewWindowRequested(shared_from_this(), args);
  if (!args.Handled()) LaunchInBrowser(uri);
}

void WebView::OnKeyboardTaken() {
  // The keyboard is now with the native view, so the window's own focused element is cleared.
  if (auto window = window_.lock()) window->Input().SetFocusedElement(nullptr, FocusState::Programmatic);
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::WebView) {
  using W = Platform::UI::WebView;
  type.Base<Platform::UI::FrameworkElement>();
  // The expected parameter types pick the getter and the setter from the two Source overloads.
  Platform::UI::RegisterProperty(type, W::SourceProperty(), &W::Source, &W::Source);
}
