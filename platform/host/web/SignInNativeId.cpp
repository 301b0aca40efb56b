// X11's headers define macros (None, Bool) that clash with our names: they stay in this file.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace Platform::Host::detail {

unsigned long XWindowOf(GtkWidget* widget) {
  GdkWindow* window = gtk_widget_get_window(widget);
  if (!window || !GDK_IS_X11_WINDOW(window)) return 0;
  return gdk_x11_window_get_xid(window);
}

}  // namespace Platform::Host::detail
