#pragma once

#include <gtk/gtk.h>

#include "platform/host/HostWindow.h"

namespace Platform::Host::detail {

// For files that cannot include the window's whole state (X11's macros clash with it).
GtkWidget* Toplevel(const HostWindow::Impl& impl);
// The container native views are placed in, over the window's drawing, in view pixels.
GtkWidget* Overlay(const HostWindow::Impl& impl);
// The X11 window behind a realised widget; 0 when there is none.
unsigned long XWindowOf(GtkWidget* widget);

// X errors no longer end the process (GDK's default); once, when the desktop is opened.
void PassOverServerErrors();

}  // namespace Platform::Host::detail
