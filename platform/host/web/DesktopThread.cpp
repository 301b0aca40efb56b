#include "platform/host/web/detail/DesktopThread.h"

#include <glib.h>

#include "platform/host/detail/GLibCallback.h"

namespace Platform::Host::detail {

void RunOnDesktop(std::function<void()> call) {
  // A source, not g_main_context_invoke: that runs the call on the calling thread whenever the
  // desktop's thread is not in its loop at that moment.
  GSource* source = g_idle_source_new();
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  g_source_set_callback(
      source,
      Guarded<G_SOURCE_REMOVE>([](gpointer held) -> gboolean {
        (*static_cast<std::function<void()>*>(held))();
        return G_SOURCE_REMOVE;
      }),
      new std::function<void()>(std::move(call)),
      Guarded([](gpointer held) { delete static_cast<std::function<void()>*>(held); }));
  g_source_attach(source, g_main_context_default());
  g_source_unref(source);
}

}  // namespace Platform::Host::detail
