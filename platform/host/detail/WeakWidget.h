#pragma once

#include <gtk/gtk.h>

#include <memory>

#include "platform/host/detail/HostWindowImpl.h"

namespace Platform::Host::detail {

// A widget that may be destroyed before the holder: null once it has been finalised.
class WeakWidget {
 public:
  explicit WeakWidget(GtkWidget* widget) : widget_(widget) {
    if (widget_) g_object_add_weak_pointer(G_OBJECT(widget_), reinterpret_cast<gpointer*>(&widget_));
  }
  ~WeakWidget() {
    if (widget_) g_object_remove_weak_pointer(G_OBJECT(widget_), reinterpret_cast<gpointer*>(&widget_));
  }
  WeakWidget(const WeakWidget&) = delete;
  WeakWidget& operator=(const WeakWidget&) = delete;

  GtkWindow* Window() const { return widget_ ? GTK_WINDOW(widget_) : nullptr; }

 private:
  GtkWidget* widget_;
};

// The host window, for the dialogs and launches that belong to it and may outlive it.
inline std::unique_ptr<WeakWidget> WatchWindow(const HostWindow& window) {
  return std::make_unique<WeakWidget>(window.Internal().toplevel);
}

}  // namespace Platform::Host::detail
