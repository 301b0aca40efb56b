#include "platform/host/HostWindow.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/graphics/Bitmap.h"
#include "platform/host/CursorNames.h"
#include "platform/host/Desktop.h"
#include "platform/host/detail/HostWindowImpl.h"
#include "platform/runtime/DiagnosticTrace.h"
#include "platform/runtime/Exceptions.h"
#include "platform/threading/Dispatcher.h"
#include "platform/ui/input/CoreCursor.h"
#include "platform/ui/window/DisplayInformation.h"
#include "platform/ui/rendering/ElementRenderer.h"
#include "platform/ui/window/Window.h"

namespace Platform::Host {

namespace {

template <class E, class F>
void Subscribe(HostWindow::Impl& impl, E& event, F handler) {
  auto token = event.add(std::move(handler));
  impl.disconnect.push_back([&event, token] { event.remove(token); });
}

}  // namespace

HostWindow::Impl::Impl(std::shared_ptr<UI::Window> shown, Options chosen)
    : window(shown), options(std::move(chosen)), renderer(std::make_unique<UI::ElementRenderer>()) {
  if (!Desktop::IsOpen()) throw Runtime::InvalidOperationException("No desktop display is open.");
  toplevel = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  g_object_ref_sink(toplevel);
  gtk_window_set_title(GTK_WINDOW(toplevel), options.title.c_str());
  gtk_window_set_icon_name(GTK_WINDOW(toplevel), options.iconName.c_str());
  gtk_window_set_default_size(GTK_WINDOW(toplevel), static_cast<int>(options.defaultSize.Width),
                              static_cast<int>(options.defaultSize.Height));
  area = gtk_drawing_area_new();
  gtk_widget_set_size_request(area, static_cast<int>(options.minimumSize.Width),
                              static_cast<int>(options.minimumSize.Height));
  gtk_widget_set_can_focus(area, TRUE);
  // Native views (the web view) lie over the drawing, in the overlay's upper layer.
  overlay = gtk_overlay_new();
  gtk_container_add(GTK_CONTAINER(overlay), area);
  gtk_container_add(GTK_CONTAINER(toplevel), overlay);

  Connect(toplevel, "delete-event", [](GtkWidget*, GdkEvent*, Impl* self) -> gboolean {
    self->AskToClose();
    return TRUE;
  });
  // Only the desktop destroys it while this state lives (the destructor lets go first).
  Connect(toplevel, "destroy", [](GtkWidget*, Impl* self) { self->OnDestroyed(); });
  Connect(area, "size-allocate", [](GtkWidget*, GdkRectangle* allocation, Impl* self) {
    self->OnSizeAllocated(allocation->width, allocation->height);
  });
  Connect(area, "notify::scale-factor", [](GtkWidget*, GParamSpec*, Impl* self) { self->OnScaleChanged(); });
  Connect(area, "draw", [](GtkWidget*, cairo_t* cr, Impl* self) -> gboolean {
    self->OnDraw(cr);
    return TRUE;
  });
  Connect(area, "realize", [](GtkWidget*, Impl* self) {
    gtk_im_context_set_client_window(self->inputMethod, gtk_widget_get_window(self->area));
    self->ShowCursor();
  });
  ConnectInput();

  Subscribe(*this, shown->Activated, [this](const auto&, const auto&) { Present(); });
  Subscribe(*this, shown->Closed, [this](const auto&, const auto&) { OnClosed(); });
  Subscribe(*this, shown->PointerCursorChanged, [this](const auto&, const auto&) { ShowCursor(); });
  Subscribe(*this, shown->FramesWantedChanged, [this](const auto&, const auto&) { UpdateFrames(); });
  Subscribe(*this, shown->RenderRequested, [this](const auto&, const auto&) { TakeDamage(); });
  shown->PaceFramesExternally();
  OnScaleChanged();
  if (shown->Visible()) Present();
}

HostWindow::Impl::~Impl() {
  for (auto& undo : disconnect) undo();
  if (tickId) gtk_widget_remove_tick_callback(area, tickId);
  gtk_im_context_set_client_window(inputMethod, nullptr);
  g_object_unref(inputMethod);
  g_signal_handlers_disconnect_by_data(toplevel, this);
  if (!destroyed) gtk_widget_destroy(toplevel);
  g_object_unref(toplevel);
}

void HostWindow::Impl::OnDestroyed() {
  // The desktop took the window away (a window manager's kill, a session's end) instead of asking
  // it to close. Nothing of it may be touched again: its drawing area and frame callbacks go with
  // it. The platform window closes as after an accepted close request, once GTK is done.
  destroyed = true;
  closed = true;
  tickId = 0;
  for (auto& undo : std::exchange(disconnect, {})) undo();
  gtk_im_context_set_client_window(inputMethod, nullptr);
  Runtime::DiagnosticTrace::Write("desktop: the window was destroyed by the desktop; it closes");
  if (auto dispatcher = Threading::Dispatcher::ForCurrentThread())
    dispatcher->Post(Threading::DispatcherPriority::Normal, [weak = window] {
      if (auto shown = weak.lock()) shown->Close();
    });
}

void HostWindow::Impl::Present() {
  if (closed) return;
  gtk_widget_show_all(toplevel);
  gtk_window_present(GTK_WINDOW(toplevel));
  gtk_widget_grab_focus(area);
}

void HostWindow::Impl::OnClosed() {
  closed = true;
  gtk_widget_hide(toplevel);
  UpdateFrames();
}

void HostWindow::Impl::AskToClose() {
  auto target = Target();
  if (!target || *closing) return;
  // The handlers may take their time (the editor asks about unsaved work): the window stays
  // until the request completes unrefused, and then its Closed does the rest.
  *closing = true;
  auto request = target->RequestCloseAsync();
  // The request may outlive this window (a deferral held while it is destroyed): the flag is shared.
  request.OnCompleted([flag = closing] { *flag = false; });
}

void HostWindow::Impl::OnSizeAllocated(int allocatedWidth, int allocatedHeight) {
  if (allocatedWidth == width && allocatedHeight == height) return;
  width = allocatedWidth;
  height = allocatedHeight;
  // Before the window hears of it: its handlers may fail, and the new area is painted all the same.
  DamageAll();
  if (auto target = Target()) target->Resize({static_cast<double>(width), static_cast<double>(height)});
}

void HostWindow::Impl::OnScaleChanged() {
  scale = std::max(1, gtk_widget_get_scale_factor(area));
  if (auto target = Target()) target->Display()->Update(UI::DisplayInformation::DefaultDpi * scale, scale);
  DamageAll();
}

void HostWindow::Impl::ShowCursor() {
  auto target = Target();
  GdkWindow* shown = gtk_widget_get_window(area);
  if (!target || !shown) return;
  cursorName = Host::CursorName(target->PointerCursor().get());
  GdkCursor* cursor = gdk_cursor_new_from_name(gdk_window_get_display(shown), cursorName.c_str());
  gdk_window_set_cursor(shown, cursor);
  if (cursor) g_object_unref(cursor);
}

void HostWindow::Impl::Damage(const UI::Region& damaged) {
  for (const auto& rect : damaged.Rects()) {
    // The region's rectangles lie on whole view pixels.
    int left = std::max(0, static_cast<int>(std::floor(rect.X))), top = std::max(0, static_cast<int>(std::floor(rect.Y)));
    int right = std::min(width, static_cast<int>(std::ceil(rect.X + rect.Width)));
    int bottom = std::min(height, static_cast<int>(std::ceil(rect.Y + rect.Height)));
    if (right <= left || bottom <= top) continue;
    pendingDamage.Add(UI::Rect(left, top, right - left, bottom - top));
    gtk_widget_queue_draw_area(area, left, top, right - left, bottom - top);
  }
}

void HostWindow::Impl::DamageAll() {
  UI::Region all;
  all.Add(UI::Rect(0, 0, width, height));
  Damage(all);
}

void HostWindow::Impl::TakeDamage() {
  auto target = Target();
  if (!target || closed) return;
  Damage(target->TakeDamage());
}

void HostWindow::Impl::UpdateFrames() {
  auto target = Target();
  bool wanted = target && !closed && target->FramesWanted();
  if (wanted && !tickId) {
    // A frame that failed keeps the clock: the next frame may well succeed.
    auto tick = detail::Guarded<G_SOURCE_CONTINUE>([](GtkWidget*, GdkFrameClock*, gpointer data) -> gboolean {
      if (auto shown = static_cast<Impl*>(data)->Target()) shown->RenderFrame();
      return G_SOURCE_CONTINUE;
    });
    tickId = gtk_widget_add_tick_callback(area, tick, this, nullptr);
  } else if (!wanted && tickId) {
    gtk_widget_remove_tick_callback(area, tickId);
    tickId = 0;
  }
}

void HostWindow::Impl::OnDraw(cairo_t* cr) {
  // Damage outside this paint's area is queued for the next one; drawing it now costs nothing
  // more than drawing it then.
  TakeDamage();
  RenderDamage();
  if (!backBuffer) return;
  // The buffer holds device pixels: with GTK's own device scale on the window's surface, one
  // buffer pixel lands on one screen pixel.
  cairo_surface_t* buffer = cairo_image_surface_create_for_data(
      backBuffer->Bits(), CAIRO_FORMAT_ARGB32, static_cast<int>(backBuffer->PixelSize().width),
      static_cast<int>(backBuffer->PixelSize().height), static_cast<int>(backBuffer->Stride()));
  cairo_surface_set_device_scale(buffer, scale, scale);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, buffer, 0, 0);
  cairo_paint(cr);
  cairo_surface_destroy(buffer);

  ++paintCount;
  cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cr);
  if (clip->status == CAIRO_STATUS_SUCCESS) {
    for (int at = 0; at < clip->num_rectangles; ++at) {
      const auto& rect = clip->rectangles[at];
      paintedPixels += static_cast<std::uint64_t>(std::llround(rect.width * scale) * std::llround(rect.height * scale));
    }
  }
  cairo_rectangle_list_destroy(clip);
}

HostWindow::HostWindow(std::shared_ptr<UI::Window> window) : HostWindow(std::move(window), Options{}) {}

HostWindow::HostWindow(std::shared_ptr<UI::Window> window, Options options)
    : impl_(std::make_unique<Impl>(std::move(window), std::move(options))) {}

HostWindow::~HostWindow() = default;

bool HostWindow::IsShown() const { return gtk_widget_get_mapped(impl_->toplevel); }
bool HostWindow::HasFocus() const { return gtk_window_has_toplevel_focus(GTK_WINDOW(impl_->toplevel)); }
int HostWindow::Scale() const { return impl_->scale; }
std::string HostWindow::CursorName() const { return impl_->cursorName; }
std::uint64_t HostWindow::PaintedPixels() const { return impl_->paintedPixels; }
std::uint64_t HostWindow::PaintCount() const { return impl_->paintCount; }
bool HostWindow::HasDamageToPaint() const { return !impl_->pendingDamage.IsEmpty(); }

}  // namespace Platform::Host

namespace Platform::Host::detail {
GtkWidget* Toplevel(const HostWindow::Impl& impl) { return impl.toplevel; }
GtkWidget* Overlay(const HostWindow::Impl& impl) { return impl.overlay; }
}  // namespace Platform::Host::detail
