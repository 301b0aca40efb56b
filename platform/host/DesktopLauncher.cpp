#include "platform/host/DesktopLauncher.h"

#include <memory>
#include <string>
#include <string_view>

#include "platform/host/detail/GLibCallback.h"
#include "platform/host/detail/WeakWidget.h"
#include "platform/net/Uri.h"
#include "platform/runtime/DiagnosticTrace.h"

namespace Platform::Host {

namespace {

struct Launch {
  Threading::TaskCompletionSource<bool> done;
  std::string address, scheme, host;
  GdkAppLaunchContext* context;

  static void Finished(GObject*, GAsyncResult* result, gpointer data) {
    std::unique_ptr<Launch> self(static_cast<Launch*>(data));
    g_object_unref(self->context);
    GError* error = nullptr;
    bool launched = g_app_info_launch_default_for_uri_finish(result, &error);
    if (!launched) {
      // The address may carry a person's data: the trace names its scheme and host only.
      std::string reason = error && std::string_view(error->message).find(self->address) == std::string_view::npos
                               ? error->message
                               : "";
      Runtime::DiagnosticTrace::Write("Launcher: no handler opened the " + self->scheme + " address" +
                                      (self->host.empty() ? "" : " on " + self->host) +
                                      (reason.empty() ? "" : ": " + reason));
      g_clear_error(&error);
    }
    self->done.TrySetResult(launched);
  }
};

}  // namespace

DesktopLauncher::DesktopLauncher(const HostWindow& parent)
    : parent_(detail::WatchWindow(parent)) {}

DesktopLauncher::~DesktopLauncher() = default;

Threading::Task<bool> DesktopLauncher::LaunchUriAsync(const Net::Uri& uri) {
  // GTK's show-URI call would do the same, but with a parent window it reports success before the
  // handler has started and keeps a failure to itself.
  GtkWindow* parent = parent_->Window();
  GdkDisplay* display = parent ? gtk_widget_get_display(GTK_WIDGET(parent)) : gdk_display_get_default();
  GdkAppLaunchContext* context = gdk_display_get_app_launch_context(display);
  if (parent) gdk_app_launch_context_set_screen(context, gtk_widget_get_screen(GTK_WIDGET(parent)));
  gdk_app_launch_context_set_timestamp(context, gtk_get_current_event_time());
  auto* launch = new Launch{{}, uri.ToString(), uri.Scheme(), uri.Host(), context};
  auto task = launch->done.GetTask();
  // GIO finds the scheme's default handler and starts it with the address as its one argument.
  g_app_info_launch_default_for_uri_async(
      launch->address.c_str(), G_APP_LAUNCH_CONTEXT(context), nullptr,
      detail::Guarded([](GObject* source, GAsyncResult* result, gpointer data) { Launch::Finished(source, result, data); }),
      launch);
  return task;
}

}  // namespace Platform::Host
