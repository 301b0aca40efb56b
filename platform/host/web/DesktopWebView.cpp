/*
 * Shows a WebKit view over a host window on behalf of a UI element and turns WebKit's signals into
 * the element's events. For makes an Engine, whose web context is shared by the views of that
 * factory; each view has its own State, which its signal handlers receive as data. The element is
 * asked about a navigation synchronously, while its other events are posted through the dispatcher
 * and dropped once the view has gone. Place stores a rectangle that the overlay reads back when it
 * lays out its children.
 */
#include "platform/host/web/DesktopWebView.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <thread>

#include "platform/host/HostWindow.h"
#include "platform/host/detail/GLibCallback.h"
#include "platform/host/detail/NativeWindow.h"
#include "platform/host/web/detail/DesktopThread.h"
#include "platform/host/web/detail/WebAddresses.h"
#include "platform/host/web/detail/WebTraces.h"
#include "platform/runtime/DiagnosticTrace.h"
#include "platform/runtime/Exceptions.h"
#include "platform/threading/Dispatcher.h"

namespace Platform::Host {

namespace {

void TraceDesktopWebView(const std::string& line) { Runtime::DiagnosticTrace::Write("desktop web view: " + line); }

// Pages call window.external.notify(text); it reaches the view's script message handler. Only the
// top document gets it: the address the element checks is the top document's.
constexpr const char* kNotifyChannel = "lumivaExternal";
// An existing window.external object is kept and gets notify added. String(value) means numbers
// and objects arrive as text. The handler name in the script must equal kNotifyChannel.
constexpr const char* kNotifyScript = R"((function () {
  var external = window.external;
  if (!external || typeof external !== 'object') {
    external = {};
    Object.defineProperty(window, 'external', { value: external, configurable: true });
  }
  external.notify = function (value) { window.webkit.messageHandlers.lumivaExternal.postMessage(String(value)); };
})();)";

// Rounds halves away from zero: 10.5 gives 11 and -10.5 gives -11. The value must be finite, which
// Place checks first.
int Whole(double value) { return static_cast<int>(std::lround(value)); }

}  // namespace

// Owned jointly by the factory and its views, so the web context lasts as long as either. The
// overlay is held weakly and the window can go first.
struct DesktopWebView::Engine {
  explicit Engine(GtkWidget* overlay) { g_weak_ref_init(&overlay_, overlay); }
  ~Engine() {
    if (context_) {
      // The context can outlive the unref below, because a view still waiting for its release
      // refers to it, so the handler is disconnected by hand.
      g_signal_handler_disconnect(context_, downloadHandler_);
      g_object_unref(context_);
    }
    g_weak_ref_clear(&overlay_);
  }
  // GObject records the address of overlay_, so an Engine must stay where it was built.
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The window's overlay, referenced; null once the window is gone.
  GtkOverlay* Overlay() { return static_cast<GtkOverlay*>(g_weak_ref_get(&overlay_)); }

  // Made with the first view: a window that shows no page starts no web engine. Ephemeral: its
  // cookies, caches and storage live in memory only, apart from the sign-in window's store.
  WebKitWebContext* Context() {
    if (!context_) {
      context_ = webkit_web_context_new_ephemeral();
      // Downloads a page starts itself (a link with "download") never come to the response policy.
      downloadHandler_ = detail::RefuseDownloads(context_, TraceDesktopWebView);
    }
    return context_;
  }

  // The thread that called For; the view's constructor compares its own thread with it.
  const std::thread::id desktop = std::this_thread::get_id();

 private:
  GWeakRef overlay_{};
  WebKitWebContext* context_ = nullptr;
  gulong downloadHandler_ = 0;
};

// Kept apart from DesktopWebView so that it can outlive it briefly: posted closures watch it
// through a weak pointer, and DecidePolicy holds it while the element may be destroying the view.
struct DesktopWebView::State : std::enable_shared_from_this<State> {
  bool DecidePolicy(WebKitPolicyDecision* decision, WebKitPolicyDecisionType type);
  void OnLoadChanged(WebKitLoadEvent event);
  bool OnLoadFailed(const char* address, GError* error);
  void OnMessage(WebKitJavascriptResult* result);
  // Hands `call` to the element from the dispatcher, unless the view has gone meanwhile.
  void Deliver(std::function<void(UI::IWebViewEvents&)> call);
  // WebKit gives null before anything has been loaded, and a std::string cannot be built from
  // that.
  std::string Address() const {
    const char* shown = webkit_web_view_get_uri(view);
    return shown ? shown : "";
  }

  std::shared_ptr<Engine> engine;
  // Cleared by the view's destructor; null tells code still running on a kept State that the
  // element has let go.
  UI::IWebViewEvents* events = nullptr;
  std::shared_ptr<Threading::Dispatcher> dispatcher;
  WebKitUserContentManager* content = nullptr;
  WebKitWebView* view = nullptr;
  gulong placeHandler = 0;
  // Where the element lies, in the window's view pixels.
  GdkRectangle area{0, 0, 1, 1};
  // The load under way has failed and been reported.
  bool failed = false;
  // The view went with the window it was placed in: nothing more is asked of it.
  bool destroyed = false;
};

// Posting keeps the element's code out of WebKit's signal, so it may destroy the view from there.
// The weak pointer covers a State already freed, the check of events one that something else still
// holds. Since the closure runs later, callers capture copies, not WebKit's own pointers.
void DesktopWebView::State::Deliver(std::function<void(UI::IWebViewEvents&)> call) {
  dispatcher->Post(Threading::DispatcherPriority::Normal, [weak = weak_from_this(), call = std::move(call)] {
    auto self = weak.lock();
    if (self && self->events) call(*self->events);
  });
}

bool DesktopWebView::State::DecidePolicy(WebKitPolicyDecision* decision, WebKitPolicyDecisionType type) {
  // OnNavigationStarting may destroy the DesktopWebView and with it the State's owner; events is
  // read again afterwards, so this reference must last to the end.
  auto keep = shared_from_this();
  switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
      auto* action = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
      std::string address = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
      // The element's answer, which may unload it; the schemes are held to here all the same.
      bool go = events && events->OnNavigationStarting(address) && detail::IsWebAddress(address);
      // The second look at events catches an element that let go while it was being asked: its yes
      // no longer counts and the load is ignored.
      if (go && events) {
        webkit_policy_decision_use(decision);
      } else {
        webkit_policy_decision_ignore(decision);
      }
      return true;
    }
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION: {
      auto* action = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
      std::string address = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
      // No second view is made: the request ends here and the element just hears the address,
      // copied because the request may be gone by then.
      webkit_policy_decision_ignore(decision);
      Deliver([address](UI::IWebViewEvents& to) { to.OnNewWindowRequested(address); });
      return true;
    }
    case WEBKIT_POLICY_DECISION_TYPE_RESPONSE: {
      auto* answer = WEBKIT_RESPONSE_POLICY_DECISION(decision);
      if (!webkit_response_policy_decision_is_mime_type_supported(answer)) {
        detail::RefuseDownload(decision, webkit_response_policy_decision_get_response(answer), TraceDesktopWebView);
        return true;
      }
      webkit_policy_decision_use(decision);
      return true;
    }
  }
  // False says nobody decided and leaves the matter to WebKit's default handling.
  return false;
}

void DesktopWebView::State::OnLoadChanged(WebKitLoadEvent event) {
  if (event == WEBKIT_LOAD_STARTED) failed = false;
  // WebKit signals the finish of a failed load too; without the flag that load would be reported a
  // second time.
  if (event != WEBKIT_LOAD_FINISHED || failed) return;
  std::uint32_t status = 0;
  if (auto* resource = webkit_web_view_get_main_resource(view))
    if (auto* response = webkit_web_resource_get_response(resource)) status = webkit_uri_response_get_status_code(response);
  // Without a response the status stays 0 and counts as failure. A 304 succeeds, while a 404 fails
  // even if its page loaded completely.
  bool success = status >= 200 && status < 400;
  Deliver([address = Address(), success, status](UI::IWebViewEvents& to) { to.OnNavigationCompleted(address, success, status); });
}

bool DesktopWebView::State::OnLoadFailed(const char* address, GError* error) {
  // Replaced by another navigation, which reports for itself.
  if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED)) return false;
  failed = true;
  std::string failedAt = address ? address : "";
  detail::TraceFailedLoad(address, error, TraceDesktopWebView);
  Deliver([failedAt](UI::IWebViewEvents& to) { to.OnNavigationCompleted(failedAt, false, 0); });
  // WebKit's own error page is not shown: the element's owner says what failed.
  return true;
}

void DesktopWebView::State::OnMessage(WebKitJavascriptResult* result) {
  gchar* text = jsc_value_to_string(webkit_javascript_result_get_js_value(result));
  std::string value = text ? text : "";
  g_free(text);
  // The address is taken now rather than in the closure, so the message is tied to the page shown
  // when it arrived, even if another load follows before delivery.
  Deliver([caller = Address(), value = std::move(value)](UI::IWebViewEvents& to) { to.OnScriptNotify(caller, value); });
}

DesktopWebView::DesktopWebView(std::shared_ptr<Engine> engine, UI::IWebViewEvents& events)
    : state_(std::make_shared<State>()) {
  // Both checks come before any GObject is made, because the destructor does not run for a
  // constructor that throws. The engine must not be null.
  if (std::this_thread::get_id() != engine->desktop)
    throw Runtime::InvalidOperationException("A desktop web view is made on the desktop's thread.");
  auto dispatcher = Threading::Dispatcher::ForCurrentThread();
  if (!dispatcher) throw Runtime::InvalidOperationException("A desktop web view needs the thread's dispatcher.");
  // The handlers get this plain pointer, which holds no reference; the destructor disconnects them
  // before state_ is released.
  auto* s = state_.get();
  s->engine = std::move(engine);
  s->events = &events;
  s->dispatcher = std::move(dispatcher);

  s->content = webkit_user_content_manager_new();
  auto* script = webkit_user_script_new(kNotifyScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(s->content, script);
  webkit_user_script_unref(script);
  webkit_user_content_manager_register_script_message_handler(s->content, kNotifyChannel);
  detail::ConnectGuarded(s->content, "script-message-received::lumivaExternal",
                         [](WebKitUserContentManager*, WebKitJavascriptResult* result, State* self) { self->OnMessage(result); }, s);

  // Both properties can be set only at construction, so the context and the content manager must
  // exist by now.
  s->view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", s->engine->Context(), "user-content-manager",
                                         s->content, nullptr));
  // A new widget's reference is floating. Sinking it makes it this view's own, so the object stays
  // valid after the overlay drops it.
  g_object_ref_sink(s->view);
  auto* widget = GTK_WIDGET(s->view);
  // Shown only when the element says so, whatever shows the window again.
  gtk_widget_set_no_show_all(widget, TRUE);
  detail::ConnectGuarded(s->view, "decide-policy", [](WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                                     State* self) -> gboolean { return self->DecidePolicy(decision, type); }, s);
  detail::ConnectGuarded(s->view, "load-changed", [](WebKitWebView*, WebKitLoadEvent event, State* self) { self->OnLoadChanged(event); }, s);
  detail::ConnectGuarded(s->view, "load-failed", [](WebKitWebView*, WebKitLoadEvent, gchar* address, GError* error, State* self)
                                                     -> gboolean { return self->OnLoadFailed(address, error); }, s);
  // The window's end destroys the widget, but the reference held here keeps the object; the flag
  // stops later calls from using it.
  detail::ConnectGuarded(s->view, "destroy", [](GtkWidget*, State* self) { self->destroyed = true; }, s);
  detail::ConnectGuarded(s->view, "focus-in-event", [](GtkWidget*, GdkEventFocus*, State* self) -> gboolean {
    self->Deliver([](UI::IWebViewEvents& to) { to.OnKeyboardTaken(); });
    // FALSE lets WebKit's own focus handling run after this one.
    return FALSE;
  }, s);
  detail::ConnectGuarded(s->view, "web-process-terminated", [](WebKitWebView*, WebKitWebProcessTerminationReason, State* self) {
    TraceDesktopWebView("the page of " + detail::TracedPlace(self->Address()) + " stopped running");
    // Keeps a finish signal that still arrives from reporting this load again.
    self->failed = true;
    self->Deliver([address = self->Address()](UI::IWebViewEvents& to) { to.OnNavigationCompleted(address, false, 0); });
  }, s);

  if (auto* overlay = s->engine->Overlay()) {
    gtk_overlay_add_overlay(overlay, widget);
    // The element's rectangle, not the view's own wishes, decides where it lies.
    s->placeHandler = detail::ConnectGuarded(overlay, "get-child-position", [](GtkOverlay*, GtkWidget* child, GdkRectangle* at,
                                                                              State* self) -> gboolean {
      // The overlay asks about its other children as well; FALSE leaves those to their own
      // handlers or GTK's default placement.
      if (child != GTK_WIDGET(self->view)) return FALSE;
      *at = self->area;
      return TRUE;
    }, s);
    g_object_unref(overlay);
  }
}

DesktopWebView::~DesktopWebView() {
  auto* s = state_.get();
  // Events are cleared first so that deliveries already queued are dropped. The handlers go before
  // the view leaves the overlay, so nothing the removal raises reaches this State.
  s->events = nullptr;
  g_signal_handlers_disconnect_by_data(s->view, s);
  g_signal_handlers_disconnect_by_data(s->content, s);
  if (auto* overlay = s->engine->Overlay()) {
    if (s->placeHandler) g_signal_handler_disconnect(overlay, s->placeHandler);
    // A view destroyed with its window has no parent any more, and GTK removes a child only from
    // its actual container.
    if (gtk_widget_get_parent(GTK_WIDGET(s->view)) == GTK_WIDGET(overlay))
      gtk_container_remove(GTK_CONTAINER(overlay), GTK_WIDGET(s->view));
    g_object_unref(overlay);
  }
  webkit_user_content_manager_unregister_script_message_handler(s->content, kNotifyChannel);
  // The element may let go from inside one of the view's own signals (a starting navigation's
  // handler): the view goes once WebKit is done with it.
  detail::RunOnDesktop([view = s->view, content = s->content] {
    // These are the references taken in the constructor; State itself releases neither.
    g_object_unref(view);
    g_object_unref(content);
  });
}

void DesktopWebView::Navigate(const std::string& uri) {
  if (state_->destroyed) {
    TraceDesktopWebView("the window has gone; " + detail::TracedPlace(uri) + " is not shown");
    return;
  }
  // The load passes through DecidePolicy as a link does, so the element is asked before it goes
  // ahead.
  webkit_web_view_load_uri(state_->view, uri.c_str());
}

void DesktopWebView::Place(const UI::Rect& bounds, bool shown) {
  auto* s = state_.get();
  if (s->destroyed) return;
  // Bounds with an infinite or NaN part leave the last area in place; visibility is still applied.
  if (std::isfinite(bounds.X) && std::isfinite(bounds.Y) && std::isfinite(bounds.Width) && std::isfinite(bounds.Height)) {
    int left = Whole(bounds.X), top = Whole(bounds.Y);
    // The edges are rounded, not the size, so neighbours that share an edge meet without a gap. X
    // 10.4 and width 20.2 give left 10 and right 31 (from 30.6), so 21 wide, where rounding the
    // width alone gives 20. An empty element still gets one pixel.
    s->area = {left, top, std::max(1, Whole(bounds.X + bounds.Width) - left), std::max(1, Whole(bounds.Y + bounds.Height) - top)};
  }
  auto* widget = GTK_WIDGET(s->view);
  gtk_widget_set_visible(widget, shown);
  // The area is read only during the overlay's layout, so a change of position alone needs this
  // request too.
  gtk_widget_queue_resize(widget);
}

// Call it on the desktop's thread, which the Engine records. Each call makes an Engine of its own,
// so views from two factories share no cookies or storage.
UI::WebViewBackendFactory DesktopWebView::For(const HostWindow& window) {
  auto engine = std::make_shared<Engine>(detail::Overlay(window.Internal()));
  return [engine](UI::IWebViewEvents& events) -> std::unique_ptr<UI::IWebViewBackend> {
    return std::make_unique<DesktopWebView>(engine, events);
  };
}

std::optional<DesktopWebView::Area> DesktopWebView::Shown() const {
  if (state_->destroyed) return std::nullopt;
  auto* widget = GTK_WIDGET(state_->view);
  auto* toplevel = gtk_widget_get_toplevel(widget);
  // For a widget outside a window GTK returns its topmost ancestor, possibly the widget itself, so
  // the result is checked.
  if (!gtk_widget_get_mapped(widget) || !gtk_widget_is_toplevel(toplevel)) return std::nullopt;
  GtkAllocation allocation;
  gtk_widget_get_allocation(widget, &allocation);
  int x = 0, y = 0;
  if (!gtk_widget_translate_coordinates(widget, toplevel, 0, 0, &x, &y)) return std::nullopt;
  int scale = gtk_widget_get_scale_factor(widget);
  // GTK measures in logical pixels, the result is in device pixels relative to the toplevel: at
  // scale 2, a 300 by 200 view at 10, 20 becomes 600 by 400 at 20, 40.
  return Area{x * scale, y * scale, allocation.width * scale, allocation.height * scale};
}

// True only while the window has the keyboard as well, not merely when the view is its focus
// widget.
bool DesktopWebView::HasKeyboard() const { return !state_->destroyed && gtk_widget_has_focus(GTK_WIDGET(state_->view)); }

}  // namespace Platform::Host
