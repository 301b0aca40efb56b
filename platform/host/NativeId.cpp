// X11's headers define macros (None, Bool) that clash with our names: they stay in this file.
#include <gdk/gdkx.h>

#include "platform/host/detail/NativeWindow.h"

namespace Platform::Host {

unsigned long detail::XWindowOf(GtkWidget* widget) {
  GdkWindow* window = gtk_widget_get_window(widget);
  if (!window || !GDK_IS_X11_WINDOW(window)) return 0;
  return gdk_x11_window_get_xid(window);
}

unsigned long HostWindow::NativeId() const { return detail::XWindowOf(detail::Toplevel(*impl_)); }

}  // namespace Platform::Host
