/*
 * Runs a sign-in in a modal GTK window around a WebKit view and turns what happens there into one
 * result. AuthenticateAsync checks the addresses and has State::Open run on the desktop's thread;
 * the signal handlers connected there call Finish once something decides the sign-in. Finish
 * records the outcome, hides the window and queues Close, which takes the window down and then
 * completes the task. Between those two steps the ending flag makes the handlers ignore further
 * events. The WebKit context and the cookie store belong to the same State and last from one
 * sign-in to the next.
 */
#include "platform/host/web/WebAuthenticationWindow.h"

#include <gtk/gtk.h>
#include <sys/stat.h>
#include <webkit2/webkit2.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <system_error>
#include <thread>

#include "platform/host/Desktop.h"
#include "platform/host/HostWindow.h"
#include "platform/host/detail/GLibCallback.h"
#include "platform/host/detail/NativeWindow.h"
#include "platform/host/web/detail/DesktopThread.h"
#include "platform/host/web/detail/SignInStore.h"
#include "platform/host/web/detail/WebAddresses.h"
#include "platform/host/web/detail/WebTraces.h"
#include "platform/runtime/DiagnosticTrace.h"
#include "platform/runtime/Exceptions.h"

namespace Platform::Host {

namespace {

using Net::WebAuthenticationResult;
using Net::WebAuthenticationStatus;
using Runtime::DiagnosticTrace;

constexpr int kWidth = 520;
constexpr int kHeight = 680;

void Trace(const std::string& line) { DiagnosticTrace::Write("web authentication: " + line); }

// WebKit writes addresses its own way; both sides go through our reading before they are compared.
std::string Normal(std::string_view address) {
  // An address that cannot be read is returned unchanged, so it is still compared as plain text.
  auto uri = Net::Uri::TryCreate(address);
  return uri ? uri->ToString() : std::string(address);
}

// The folder of the store: private to the user, whatever the umask or an older folder's mode.
void MakePrivateFolder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error || ::chmod(folder.c_str(), 0700) != 0) {
    // When creating the folder failed, chmod was never called and errno says nothing about it.
    auto reason = error ? error.message() : std::string(std::strerror(errno));
    throw Runtime::IOException("The sign-in window's store \"" + folder.string() + "\" could not be made: " + reason);
  }
}

}  // namespace

// Held by shared pointer so that queued work, such as the Close that Finish schedules, can keep it
// alive after the WebAuthenticationWindow has gone.
struct WebAuthenticationWindow::State : std::enable_shared_from_this<State> {
  ~State();

  void Open(const std::string& start, const std::string& end,
            Threading::TaskCompletionSource<WebAuthenticationResult> completion);
  // Ends the sign-in: the window hides at once and goes, and the result is given, once WebKit's
  // signal that decided it has returned.
  void Finish(WebAuthenticationStatus status, std::string response = {}, std::uint32_t detail = 0);
  void Close();

  bool DecidePolicy(WebKitPolicyDecision* decision, WebKitPolicyDecisionType type);
  bool OnLoadFailed(const char* address, GError* error);
  void OnLoadingChanged();

  // Taken from whichever thread constructs the State, which is why that must be the desktop's
  // thread.
  std::thread::id desktop = std::this_thread::get_id();
  // Weak, because the program's window may be destroyed before a sign-in opens.
  GWeakRef owner{};
  WebKitWebsiteDataManager* data = nullptr;
  WebKitWebContext* context = nullptr;
  gulong downloadHandler = 0;
  std::unique_ptr<detail::SignInStore> store;

  // The sign-in in progress.
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
  // The window was destroyed from outside. The view pointer stays valid through our reference, but
  // the view is no longer to be asked to stop loading.
  bool viewDestroyed = false;
  // The end address in its normal form, compared as a prefix of each navigation.
  std::string end;
  // Where the latest permitted navigation went, in any frame; used for traces only.
  std::string host;
  // True from Finish until Close: the outcome is settled but not yet given.
  bool ending = false;
  WebAuthenticationResult outcome;
  std::optional<Threading::TaskCompletionSource<WebAuthenticationResult>> completion;
};

// Also runs when the constructor throws part way, hence the null checks. The download handler is
// disconnected while the context still exists, and the store lets go of the cookie manager before
// the data manager is released.
WebAuthenticationWindow::State::~State() {
  if (downloadHandler) g_signal_handler_disconnect(context, downloadHandler);
  store.reset();
  if (context) g_object_unref(context);
  if (data) g_object_unref(data);
  g_weak_ref_clear(&owner);
}

void WebAuthenticationWindow::State::Open(const std::string& start, const std::string& endAddress,
                                          Threading::TaskCompletionSource<WebAuthenticationResult> given) {
  // The window stays set until Close, so a sign-in is also refused in the short time after the
  // previous one was decided but before its result is given.
  if (window) {
    Trace("a second sign-in was refused while one is open");
    given.TrySetException(std::make_exception_ptr(Runtime::InvalidOperationException(
        "A sign-in window is already open; one sign-in runs at a time.")));
    return;
  }
  completion = std::move(given);
  end = Normal(endAddress);
  host = detail::TracedPlace(start);
  ending = false;

  window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  // GTK holds its own reference to a top-level window and drops it on destruction; this one keeps
  // the pointer valid until Close.
  g_object_ref_sink(window);
  gtk_window_set_default_size(GTK_WINDOW(window), kWidth, kHeight);
  gtk_window_set_type_hint(GTK_WINDOW(window), GDK_WINDOW_TYPE_HINT_DIALOG);
  gtk_window_set_modal(GTK_WINDOW(window), TRUE);
  // Gives a strong reference, released below, or null when there is no owner or it has gone; the
  // window then opens on its own.
  if (auto* parent = static_cast<GtkWidget*>(g_weak_ref_get(&owner))) {
    gtk_window_set_transient_for(GTK_WINDOW(window), GTK_WINDOW(parent));
    gtk_window_set_destroy_with_parent(GTK_WINDOW(window), TRUE);
    gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER_ON_PARENT);
    g_object_unref(parent);
  }
  // Held, not only the window's: a program's window going takes this one and its view with it
  // before Close runs, which still disconnects from the view.
  view = WEBKIT_WEB_VIEW(g_object_ref_sink(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, nullptr)));
  viewDestroyed = false;
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));

  detail::ConnectGuarded(window, "delete-event", [](GtkWidget*, GdkEvent*, State* self) -> gboolean {
    if (!self->ending) Trace("the person closed the sign-in at " + self->host);
    self->Finish(WebAuthenticationStatus::UserCancel);
    // Stops GTK from destroying the window within its own signal; Close does that later.
    return TRUE;
  }, this);
  // The program's window went, taking this one with it.
  detail::ConnectGuarded(window, "destroy", [](GtkWidget*, State* self) {
    // Set before Finish, which returns early if the sign-in is already ending: Close must learn of
    // the destruction in that case too.
    self->viewDestroyed = true;
    self->Finish(WebAuthenticationStatus::UserCancel);
  }, this);
  detail::ConnectGuarded(view, "decide-policy", [](WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                     State* self) -> gboolean { return self->DecidePolicy(decision, type); }, this);
  detail::ConnectGuarded(view, "load-failed", [](WebKitWebView*, WebKitLoadEvent, gchar* address, GError* error, State* self)
                                   -> gboolean { return self->OnLoadFailed(address, error); }, this);
  detail::ConnectGuarded(view, "notify::is-loading", [](GObject*, GParamSpec*, State* self) { self->OnLoadingChanged(); }, this);
  detail::ConnectGuarded(view, "notify::title", [](WebKitWebView* shown, GParamSpec*, State* self) {
    // Null until the page has a title.
    const char* title = webkit_web_view_get_title(shown);
    gtk_window_set_title(GTK_WINDOW(self->window), title ? title : "");
  }, this);
  detail::ConnectGuarded(view, "web-process-terminated", [](WebKitWebView*, WebKitWebProcessTerminationReason, State* self) {
    Trace("the page of " + self->host + " stopped running");
    self->Finish(WebAuthenticationStatus::ErrorHttp);
  }, this);

  Trace("opened at " + host);
  gtk_widget_show_all(window);
  webkit_web_view_load_uri(view, start.c_str());
}

// Returns true when the decision was made here; false leaves it to WebKit's default handling.
bool WebAuthenticationWindow::State::DecidePolicy(WebKitPolicyDecision* decision, WebKitPolicyDecisionType type) {
  // The hidden view may still ask before Close runs; refusing everything keeps further pages from
  // being requested.
  if (ending) {
    webkit_policy_decision_ignore(decision);
    return true;
  }
  switch (type) {
    // WebKit does not say which frame a navigation is for: the end address and the schemes are
    // held to in every frame.
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
      auto* action = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
      std::string address = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
      // Tested before the scheme, because the end address need only be absolute and may use a
      // scheme of the program's own. With an end of myapp:/done, a redirect to myapp:/done?code=5
      // matches by prefix, although the next test would stop it.
      if (Normal(address).starts_with(end)) {
        webkit_policy_decision_ignore(decision);
        Trace("reached the end address at " + detail::TracedPlace(address));
        // The result carries the address as WebKit gave it, query included, not the normal form
        // used for comparing.
        Finish(WebAuthenticationStatus::Success, address);
        return true;
      }
      if (!detail::IsWebAddress(address)) {
        webkit_policy_decision_ignore(decision);
        Trace("stopped a navigation to " + detail::TracedPlace(address));
        return true;
      }
      host = detail::TracedPlace(address);
      webkit_policy_decision_use(decision);
      return true;
    }
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
      webkit_policy_decision_ignore(decision);
      Trace("refused a new window");
      return true;
    case WEBKIT_POLICY_DECISION_TYPE_RESPONSE: {
      auto* answer = WEBKIT_RESPONSE_POLICY_DECISION(decision);
      auto* response = webkit_response_policy_decision_get_response(answer);
      guint status = webkit_uri_response_get_status_code(response);
      // Only the page itself counts: a missing image or a failing inner frame does not end the
      // sign-in. A main page answering 404 ends it as ErrorHttp with detail 404, while 399 would
      // pass.
      if (webkit_response_policy_decision_is_main_frame_main_resource(answer) && status >= 400) {
        webkit_policy_decision_ignore(decision);
        Trace(detail::TracedPlace(webkit_uri_response_get_uri(response)) + " answered HTTP " + std::to_string(status));
        Finish(WebAuthenticationStatus::ErrorHttp, {}, status);
        return true;
      }
      // Content that WebKit cannot display would have to become a download. Tested after the
      // status, so an error page of such a type is still reported as an HTTP error.
      if (!webkit_response_policy_decision_is_mime_type_supported(answer)) {
        detail::RefuseDownload(decision, response, Trace);
        return true;
      }
      webkit_policy_decision_use(decision);
      return true;
    }
  }
  // Reached for a decision type that the switch does not name.
  return false;
}

// Returning true keeps WebKit from showing its own error page; false lets its default handling go
// on.
bool WebAuthenticationWindow::State::OnLoadFailed(const char* address, GError* error) {
  if (ending) return true;
  // A load that another navigation replaced, or that this window stopped: what the window shows
  // afterwards decides (OnLoadingChanged).
  if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
      g_error_matches(error, WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE))
    return false;
  detail::TraceFailedLoad(address, error, Trace);
  Finish(WebAuthenticationStatus::ErrorHttp);
  return true;
}

void WebAuthenticationWindow::State::OnLoadingChanged() {
  // The property changes when a load starts as well as when it ends; only the end matters here.
  if (ending || webkit_web_view_is_loading(view)) return;
  // A load stopped before anything was shown (a redirect WebKit refused to follow) leaves the
  // window empty, with nothing for the person to do there.
  const char* shown = webkit_web_view_get_uri(view);
  // Something is on show, so the sign-in goes on and waits for the person.
  if (shown && *shown) return;
  Trace("the sign-in at " + host + " ended with nothing to show");
  Finish(WebAuthenticationStatus::ErrorHttp);
}

// Only the first call counts. If the end address was reached and the window is then destroyed, the
// later UserCancel is dropped and Success stands.
void WebAuthenticationWindow::State::Finish(WebAuthenticationStatus status, std::string response, std::uint32_t detail) {
  if (ending || !window) return;
  ending = true;
  outcome = WebAuthenticationResult{std::move(response), status, detail};
  gtk_widget_hide(window);
  // Close destroys the very objects whose signal may be running now, so it is left to the main
  // loop. The shared pointer on the heap keeps the State alive until then, and the destroy
  // function deletes it once the source is removed.
  g_idle_add_full(
      G_PRIORITY_HIGH,
      detail::Guarded<G_SOURCE_REMOVE>([](gpointer held) -> gboolean {
        (*static_cast<std::shared_ptr<State>*>(held))->Close();
        return G_SOURCE_REMOVE;
      }),
      new std::shared_ptr<State>(shared_from_this()),
      detail::Guarded([](gpointer held) { delete static_cast<std::shared_ptr<State>*>(held); }));
}

void WebAuthenticationWindow::State::Close() {
  // The destructor may have closed the sign-in before the queued call arrives, which then finds
  // nothing to do.
  if (!window) return;
  // The handlers go first, since stopping the load and destroying the window emit signals that
  // would come back into this State.
  g_signal_handlers_disconnect_by_data(view, this);
  g_signal_handlers_disconnect_by_data(window, this);
  if (!viewDestroyed) webkit_web_view_stop_loading(view);
  gtk_widget_destroy(window);
  // Drops the references that Open took, now that nothing below uses the two objects.
  g_object_unref(window);
  g_object_unref(view);
  window = nullptr;
  view = nullptr;
  ending = false;
  // Moved to a local so that an Open called from within TrySetResult can fill the member with its
  // own completion.
  auto done = std::move(*completion);
  completion.reset();
  // The window is gone first: whatever runs on the result may open the next sign-in.
  done.TrySetResult(outcome);
}

// The State exists before the first check, so its destructor cleans up whatever was made when a
// later step throws.
WebAuthenticationWindow::WebAuthenticationWindow(Options options) : state_(std::make_shared<State>()) {
  if (!Desktop::IsOpen()) throw Runtime::InvalidOperationException("No desktop display is open.");
  if (options.dataFolder.empty())
    throw Runtime::ArgumentException("The sign-in window needs a folder for its store.", "dataFolder");
  g_weak_ref_init(&state_->owner, options.owner ? detail::Toplevel(options.owner->Internal()) : nullptr);
  // Done before WebKit is given the folder, so its files are created inside a directory that is
  // already private.
  MakePrivateFolder(options.dataFolder);
  auto cache = options.dataFolder / "Cache";
  state_->data = webkit_website_data_manager_new("base-data-directory", options.dataFolder.c_str(),
                                                 "base-cache-directory", cache.c_str(), nullptr);
  state_->context = webkit_web_context_new_with_website_data_manager(state_->data);
  auto* cookies = webkit_website_data_manager_get_cookie_manager(state_->data);
  webkit_cookie_manager_set_persistent_storage(cookies, (options.dataFolder / "cookies.sqlite").c_str(),
                                               WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
  // Uses the same cookie manager as the pages, so the cookie calls see what a sign-in has set.
  state_->store = std::make_unique<detail::SignInStore>(cookies, state_->desktop);
  // Downloads a page starts itself (a link with "download") never come to the navigation policy.
  state_->downloadHandler = detail::RefuseDownloads(state_->context, Trace);
}

WebAuthenticationWindow::~WebAuthenticationWindow() {
  if (state_->window) {
    // An outcome already decided but not yet given is kept, and Close delivers it now; the queued
    // Close then finds no window. With a sign-in open this destroys GTK widgets, so it belongs on
    // the desktop's thread.
    if (!state_->ending) state_->outcome = WebAuthenticationResult{};
    state_->ending = true;
    state_->Close();
  }
}

// Unsuitable addresses and a refused second sign-in are reported through the returned task, not
// thrown at the caller.
Threading::Task<WebAuthenticationResult> WebAuthenticationWindow::AuthenticateAsync(Net::WebAuthenticationOptions,
                                                                                   const Net::Uri& startUri,
                                                                                   const Net::Uri& endUri) {
  if (!startUri.IsAbsoluteUri() || !detail::IsWebAddress(startUri.ToString()))
    return Threading::Task<>::FromException<WebAuthenticationResult>(std::make_exception_ptr(
        Runtime::ArgumentException("The sign-in must start at an http or https address.", "startUri")));
  if (!endUri.IsAbsoluteUri())
    return Threading::Task<>::FromException<WebAuthenticationResult>(std::make_exception_ptr(
        Runtime::ArgumentException("The end of the sign-in must be an absolute address.", "endUri")));
  Threading::TaskCompletionSource<WebAuthenticationResult> completion;
  auto task = completion.GetTask();
  // Holds the State and copies of the addresses, because it may run after this call has returned.
  auto open = [state = state_, start = startUri.ToString(), end = endUri.ToString(), completion]() mutable {
    state->Open(start, end, std::move(completion));
  };
  // On the desktop's thread the window is already open when the task is returned; from any other
  // thread the opening is queued.
  if (std::this_thread::get_id() == state_->desktop) {
    open();
  } else {
    detail::RunOnDesktop(std::move(open));
  }
  return task;
}

std::vector<Net::BrokerCookie> WebAuthenticationWindow::GetCookies(const Net::Uri& uri) {
  return state_->store->Cookies(uri.ToString());
}

void WebAuthenticationWindow::DeleteCookie(const Net::BrokerCookie& cookie) { state_->store->Delete(cookie); }

unsigned long WebAuthenticationWindow::NativeId() const {
  // Finish hides the window, so this is 0 from then on, even before Close. Reads the State without
  // a lock, so it is for the desktop's thread.
  if (!state_->window || !gtk_widget_get_mapped(state_->window)) return 0;
  return detail::XWindowOf(state_->window);
}

}  // namespace Platform::Host
