#include "platform/host/Desktop.h"

#include <gtk/gtk.h>

#include "platform/host/detail/NativeWindow.h"

namespace Platform::Host {

namespace {
bool g_open = false;
}

bool Desktop::Open() {
  if (g_open) return true;
  // Arguments stay ours: GTK reads its own options from the environment only.
  g_open = gtk_init_check(nullptr, nullptr);
  if (g_open) detail::PassOverServerErrors();
  return g_open;
}

bool Desktop::IsOpen() { return g_open; }

}  // namespace Platform::Host
