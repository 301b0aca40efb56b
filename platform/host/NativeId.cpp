// X11's headers define macros (None, Bool) that clash with our names: they stay in this file.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include "platform/host/HostWindow.h"

namespace Platform::Host {

namespace detail {
GtkWidget* Toplevel(const HostWindow::Impl& impl);
}

unsigned long HostWindow::NativeId() const {
  GdkWindow* shown = gtk_widget_get_window(detail::Toplevel(*impl_));
  if (!shown || !GDK_IS_X11_WINDOW(shown)) return 0;
  return gdk_x11_window_get_xid(shown);
}

}  // namespace Platform::Host
