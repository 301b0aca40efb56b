// X11's headers define macros (None, Bool) that clash with our names: they stay in this file.
#include "tests/platform/host/DesktopEvents.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <stdexcept>

namespace Lumiva::Testing {

namespace {

GdkDevice* NewDevice(GdkDisplay* display, const char* name, GdkInputSource source, int id) {
  // An XI2 device object the server never announced: enough for GDK to tell its kind, and never
  // asked anything of the server.
  return GDK_DEVICE(g_object_new(gdk_x11_device_xi2_get_type(), "display", display, "name", name, "type",
                                 GDK_DEVICE_TYPE_SLAVE, "input-source", source, "input-mode", GDK_MODE_SCREEN,
                                 "has-cursor", FALSE, "seat", gdk_display_get_default_seat(display), "device-id", id,
                                 nullptr));
}

}  // namespace

struct DesktopEvents::Devices {
  GdkDisplay* display = gdk_display_get_default();
  GdkWindow* target = nullptr;
  GdkDevice* pointer = nullptr;
  GdkDevice* touchscreen = nullptr;
  GdkDevice* pen = nullptr;
  GdkDevice* eraser = nullptr;
  GdkAxisUse secondAxis = GDK_AXIS_Y;
  GdkFrameClock* clock = nullptr;
  gulong frameHandler = 0;
  std::int64_t frames = 0;

  GdkEvent* New(GdkEventType type, GdkDevice* source) const {
    GdkEvent* event = gdk_event_new(type);
    event->any.window = GDK_WINDOW(g_object_ref(target));
    event->any.send_event = FALSE;
    gdk_event_set_device(event, pointer);
    gdk_event_set_source_device(event, source);
    return event;
  }

  // A pen's axes as the pointer carries them while the pen drives it: position, then pressure.
  double* Axes(double x, double pressure) const {
    auto* axes = static_cast<double*>(g_malloc0_n(2, sizeof(double)));
    axes[0] = x;
    axes[1] = pressure;
    return axes;
  }

  void Put(GdkEvent* event) const {
    gdk_display_put_event(display, event);
    gdk_event_free(event);
  }
};

DesktopEvents::DesktopEvents(unsigned long window) : devices_(std::make_unique<Devices>()) {
  auto& d = *devices_;
  GdkWindow* toplevel = gdk_x11_window_lookup_for_display(d.display, window);
  if (!toplevel) throw std::runtime_error("not a window of this process");
  GList* children = gdk_window_get_children(toplevel);
  for (GList* at = children; at; at = at->next) {
    gpointer widget = nullptr;
    gdk_window_get_user_data(GDK_WINDOW(at->data), &widget);
    if (widget && GTK_IS_DRAWING_AREA(widget)) d.target = GDK_WINDOW(at->data);
  }
  g_list_free(children);
  if (!d.target) throw std::runtime_error("the window shows no drawing area");
  d.pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(d.display));
  d.touchscreen = NewDevice(d.display, "Test touch screen", GDK_SOURCE_TOUCHSCREEN, 240);
  d.pen = NewDevice(d.display, "Test pen", GDK_SOURCE_PEN, 241);
  d.eraser = NewDevice(d.display, "Test pen eraser", GDK_SOURCE_ERASER, 242);
  // While a pen drives the pointer, the server gives the pointer the pen's axes; the virtual
  // server's pointer has two, so the second stands for the pressure meanwhile.
  d.secondAxis = gdk_device_get_axis_use(d.pointer, 1);
  gdk_device_set_axis_use(d.pointer, 1, GDK_AXIS_PRESSURE);
  d.clock = gdk_window_get_frame_clock(d.target);
  d.frameHandler = g_signal_connect(d.clock, "update", G_CALLBACK(+[](GdkFrameClock*, std::int64_t* frames) { ++*frames; }),
                                    &d.frames);
}

DesktopEvents::~DesktopEvents() {
  auto& d = *devices_;
  g_signal_handler_disconnect(d.clock, d.frameHandler);
  gdk_device_set_axis_use(d.pointer, 1, d.secondAxis);
  for (GdkDevice* device : {d.touchscreen, d.pen, d.eraser}) g_object_unref(device);
}

void DesktopEvents::Finger(Touch phase, int sequence, double x, double y) {
  static constexpr GdkEventType kTypes[] = {GDK_TOUCH_BEGIN, GDK_TOUCH_UPDATE, GDK_TOUCH_END, GDK_TOUCH_CANCEL};
  auto& d = *devices_;
  GdkEvent* event = d.New(kTypes[static_cast<int>(phase)], d.touchscreen);
  event->touch.time = GDK_CURRENT_TIME;
  event->touch.x = x;
  event->touch.y = y;
  event->touch.sequence = reinterpret_cast<GdkEventSequence*>(static_cast<std::uintptr_t>(sequence));
  d.Put(event);
}

void DesktopEvents::PenButton(PenEnd end, bool press, int button, double x, double y, double pressure) {
  auto& d = *devices_;
  GdkEvent* event = d.New(press ? GDK_BUTTON_PRESS : GDK_BUTTON_RELEASE, end == PenEnd::Tip ? d.pen : d.eraser);
  event->button.time = GDK_CURRENT_TIME;
  event->button.x = x;
  event->button.y = y;
  event->button.button = static_cast<guint>(button);
  event->button.axes = d.Axes(x, pressure);
  d.Put(event);
}

void DesktopEvents::PenMove(PenEnd end, double x, double y, double pressure) {
  auto& d = *devices_;
  GdkEvent* event = d.New(GDK_MOTION_NOTIFY, end == PenEnd::Tip ? d.pen : d.eraser);
  event->motion.time = GDK_CURRENT_TIME;
  event->motion.x = x;
  event->motion.y = y;
  event->motion.axes = d.Axes(x, pressure);
  d.Put(event);
}

void DesktopEvents::SmoothScroll(double x, double y, double across, double down) {
  auto& d = *devices_;
  GdkEvent* event = d.New(GDK_SCROLL, d.pointer);
  event->scroll.time = GDK_CURRENT_TIME;
  event->scroll.x = x;
  event->scroll.y = y;
  event->scroll.direction = GDK_SCROLL_SMOOTH;
  event->scroll.delta_x = across;
  event->scroll.delta_y = down;
  d.Put(event);
}

std::int64_t DesktopEvents::Frames() const { return devices_->frames; }

void DesktopEvents::ForceScale(int scale) { gdk_x11_display_set_window_scale(gdk_display_get_default(), scale); }

}  // namespace Lumiva::Testing
