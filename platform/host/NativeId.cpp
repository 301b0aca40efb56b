// X11's headers define macros (None, Bool) that clash with our names: they stay in this file.
#include <gdk/gdkx.h>

#include "platform/host/detail/NativeWindow.h"

namespace Platform::Host {

unsigned long detail::XWindowOf(GtkWidget* widget) {
  GdkWindow* window = gtk_widget_get_window(widget);
  if (!window || !GDK_IS_X11_WINDOW(window)) return 0;
  return gdk_x11_window_get_xid(window);
}

void detail::PassOverServerErrors() {
  // GDK ends the process at an X error that no trap expected. The errors a desktop program meets
  // are races the server reports late, above all a paint of a window the desktop destroyed under
  // it a moment before: a trap that is never taken away expects them all. GDK's own traps still
  // nest above it.
  gdk_x11_display_error_trap_push(gdk_display_get_default());
}

unsigned long HostWindow::NativeId() const { return detail::XWindowOf(detail::Toplevel(*impl_)); }

}  // namespace Platform::Host
