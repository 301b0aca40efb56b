// X11's headers define macros (None, Bool) that clash with our names: they stay in this file.
#include "tests/platform/host/DesktopEvents.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <stdexcept>

namespace Lumiva::Testing {

namespace {

// This process's window titled `title`, or null.
GtkWindow* WindowTitled(const std::string& title) {
  // The first match wins. The list is ours to free, but the windows in it are only borrowed, so no
  // reference is dropped.
  GtkWindow* found = nullptr;
  GList* windows = gtk_window_list_toplevels();
  for (GList* at = windows; at; at = at->next) {
    // A window without a title gives null, which must not reach the string comparison.
    const char* shown = gtk_window_get_title(GTK_WINDOW(at->data));
    if (!found && shown && title == shown) found = GTK_WINDOW(at->data);
  }
  g_list_free(windows);
  return found;
}

// Searches depth first and stops at the first tree view; null when the widget and its descendants
// hold none. Only the child list is freed, since the children belong to their container.
GtkTreeView* FirstTreeView(GtkWidget* widget) {
  if (GTK_IS_TREE_VIEW(widget)) return GTK_TREE_VIEW(widget);
  if (!GTK_IS_CONTAINER(widget)) return nullptr;
  GtkTreeView* found = nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  for (GList* at = children; at && !found; at = at->next) found = FirstTreeView(GTK_WIDGET(at->data));
  g_list_free(children);
  return found;
}

// The caller owns the reference to the new device; the destructor of DesktopEvents drops it.
GdkDevice* NewDevice(GdkDisplay* display, const char* name, GdkInputSource source, int id) {
  // An XI2 device object the server never announced: enough for GDK to tell its kind, and never
  // asked anything of the server.
  return GDK_DEVICE(g_object_new(gdk_x11_device_xi2_get_type(), "display", display, "name", name, "type",
                                 GDK_DEVICE_TYPE_SLAVE, "input-source", source, "input-mode", GDK_MODE_SCREEN,
                                 "has-cursor", FALSE, "seat", gdk_display_get_default_seat(display), "device-id", id,
                                 nullptr));
}

}  // namespace

// The GDK state behind DesktopEvents, kept out of the header so that GDK types do not appear
// there. Display, windows, pointer and clock are borrowed from GDK, while the three made devices
// are owned. It also builds the events: New fills in what they share, the caller adds the rest,
// and Put queues them.
struct DesktopEvents::Devices {
  GdkDisplay* display = gdk_display_get_default();
  GdkWindow* toplevel = nullptr;
  GdkWindow* target = nullptr;
  GdkDevice* pointer = nullptr;
  GdkDevice* touchscreen = nullptr;
  GdkDevice* pen = nullptr;
  GdkDevice* eraser = nullptr;
  // The use the pointer's second axis had before the constructor changed it, for the destructor to
  // restore.
  GdkAxisUse secondAxis = GDK_AXIS_Y;
  GdkFrameClock* clock = nullptr;
  gulong frameHandler = 0;
  gulong endHandler = 0;
  std::int64_t frames = 0;
  std::int64_t ended = 0;

  GdkEvent* New(GdkEventType type, GdkDevice* source) const {
    GdkEvent* event = gdk_event_new(type);
    // Freeing an event drops a reference to its window, so the event needs one of its own.
    event->any.window = GDK_WINDOW(g_object_ref(target));
    event->any.send_event = FALSE;
    // The event comes from the shared pointer, as with real input, while the source device tells
    // which kind of hardware moved it.
    gdk_event_set_device(event, pointer);
    gdk_event_set_source_device(event, source);
    return event;
  }

  // A pen's axes as the pointer carries them while the pen drives it: position, then pressure.
  double* Axes(double x, double pressure) const {
    // gdk_event_free releases the axes with g_free, so they must come from GLib's allocator. Two
    // values match the pointer's two axes: x = 30 at half pressure gives {30, 0.5}.
    auto* axes = static_cast<double*>(g_malloc0_n(2, sizeof(double)));
    axes[0] = x;
    axes[1] = pressure;
    return axes;
  }

  void Put(GdkEvent* event) const {
    // GDK queues a copy, so the original is freed here and the caller must not touch it again.
    gdk_display_put_event(display, event);
    gdk_event_free(event);
  }
};

// Finds the drawing area inside the given window, makes the devices and starts counting frames. It
// throws when the window is not known to this process or holds no drawing area, in both cases
// before the pointer is changed or a handler is connected.
DesktopEvents::DesktopEvents(unsigned long window) : devices_(std::make_unique<Devices>()) {
  auto& d = *devices_;
  d.toplevel = gdk_x11_window_lookup_for_display(d.display, window);
  if (!d.toplevel) throw std::runtime_error("not a window of this process");
  GList* children = gdk_window_get_children(d.toplevel);
  for (GList* at = children; at; at = at->next) {
    // GTK stores the widget that owns a GDK window as its user data, which is how the drawing
    // area's window is recognised.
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
  // The handlers write straight into the counters. Devices lives on the heap behind a unique_ptr,
  // so these addresses hold until the destructor, which must disconnect both handlers first.
  d.frameHandler = g_signal_connect(d.clock, "update", G_CALLBACK(+[](GdkFrameClock*, std::int64_t* frames) { ++*frames; }),
                                    &d.frames);
  d.endHandler = g_signal_connect(d.clock, "after-paint", G_CALLBACK(+[](GdkFrameClock*, std::int64_t* ended) { ++*ended; }),
                                  &d.ended);
}

// The clock and the pointer outlive this object, so the handlers are removed and the pointer's
// axis is put back; otherwise the clock would write into freed counters and later input would find
// the second axis still meaning pressure.
DesktopEvents::~DesktopEvents() {
  auto& d = *devices_;
  g_signal_handler_disconnect(d.clock, d.frameHandler);
  g_signal_handler_disconnect(d.clock, d.endHandler);
  gdk_device_set_axis_use(d.pointer, 1, d.secondAxis);
  for (GdkDevice* device : {d.touchscreen, d.pen, d.eraser}) g_object_unref(device);
}

void DesktopEvents::Finger(Touch phase, int sequence, double x, double y) {
  // The order follows the Touch enum, whose value is the index: End is 2 and picks GDK_TOUCH_END.
  // A change to one needs the same change in the other.
  static constexpr GdkEventType kTypes[] = {GDK_TOUCH_BEGIN, GDK_TOUCH_UPDATE, GDK_TOUCH_END, GDK_TOUCH_CANCEL};
  auto& d = *devices_;
  GdkEvent* event = d.New(kTypes[static_cast<int>(phase)], d.touchscreen);
  event->touch.time = GDK_CURRENT_TIME;
  event->touch.x = x;
  event->touch.y = y;
  // GDK treats the sequence as an opaque identity, so the number is stored as a pointer that is
  // never followed. A finger must keep its number from Begin to End or Cancel, and 0 would give a
  // null sequence.
  event->touch.sequence = reinterpret_cast<GdkEventSequence*>(static_cast<std::uintptr_t>(sequence));
  d.Put(event);
}

void DesktopEvents::PenButton(PenEnd end, bool press, int button, double x, double y, double pressure) {
  auto& d = *devices_;
  // The pen's tip and its eraser are separate source devices, so the choice of device is what
  // tells them apart.
  GdkEvent* event = d.New(press ? GDK_BUTTON_PRESS : GDK_BUTTON_RELEASE, end == PenEnd::Tip ? d.pen : d.eraser);
  event->button.time = GDK_CURRENT_TIME;
  event->button.x = x;
  event->button.y = y;
  event->button.button = static_cast<guint>(button);
  // The position appears twice, in the event's own x and in the first axis; pressure has no field
  // of its own and travels only as an axis.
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
  // The deltas carry the amount only when the direction is GDK_SCROLL_SMOOTH; the other directions
  // stand for whole steps.
  event->scroll.direction = GDK_SCROLL_SMOOTH;
  event->scroll.delta_x = across;
  event->scroll.delta_y = down;
  d.Put(event);
}

void DesktopEvents::RepeatKey(unsigned hardwareCode) {
  auto& d = *devices_;
  // Built without New because a key goes to the toplevel window and comes from the keyboard, not
  // from the pointer and the drawing area.
  GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
  event->key.window = GDK_WINDOW(g_object_ref(d.toplevel));
  event->key.send_event = FALSE;
  event->key.time = GDK_CURRENT_TIME;
  event->key.hardware_keycode = static_cast<guint16>(hardwareCode);
  GdkKeymap* keymap = gdk_keymap_get_for_display(d.display);
  guint keyval = 0;
  // Translated with no modifiers in the first layout group, so the key always gives its unshifted
  // symbol. A code the keymap does not know leaves keyval at 0.
  gdk_keymap_translate_keyboard_state(keymap, hardwareCode, GdkModifierType(0), 0, &keyval, nullptr, nullptr, nullptr);
  event->key.keyval = keyval;
  gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(d.display)));
  d.Put(event);
}

std::int64_t DesktopEvents::Frames() const { return devices_->frames; }

// Only the after-paint phase is requested, so the request does not itself ask for the update phase
// that Frames() counts.
void DesktopEvents::RequestFrame() { gdk_frame_clock_request_phase(devices_->clock, GDK_FRAME_CLOCK_PHASE_AFTER_PAINT); }

std::int64_t DesktopEvents::FramesEnded() const { return devices_->ended; }

std::string DesktopEvents::FocusedText(const std::string& title) {
  GtkWindow* window = WindowTitled(title);
  GtkWidget* focus = window ? gtk_window_get_focus(window) : nullptr;
  // An empty string also stands for a missing window, no focus or a focused widget that is not an
  // entry, so a caller waiting for text can simply ask again.
  return focus && GTK_IS_ENTRY(focus) ? gtk_entry_get_text(GTK_ENTRY(focus)) : "";
}

int DesktopEvents::ListedFiles(const std::string& title) {
  GtkWindow* window = WindowTitled(title);
  GtkTreeView* list = window ? FirstTreeView(GTK_WIDGET(window)) : nullptr;
  GtkTreeModel* model = list ? gtk_tree_view_get_model(list) : nullptr;
  // With a null parent the model counts its top-level rows. A missing window, list or model gives
  // 0.
  return model ? gtk_tree_model_iter_n_children(model, nullptr) : 0;
}

int DesktopEvents::ChosenFiles(const std::string& title) {
  GtkWindow* window = WindowTitled(title);
  if (!window || !GTK_IS_FILE_CHOOSER(window)) return 0;
  GSList* files = gtk_file_chooser_get_files(GTK_FILE_CHOOSER(window));
  int count = static_cast<int>(g_slist_length(files));
  // Both the list and a reference to each file in it belong to the caller, so the files are
  // released along with the list.
  g_slist_free_full(files, g_object_unref);
  return count;
}

unsigned long DesktopEvents::ShownWindow(const std::string& title) {
  unsigned long found = 0;
  GList* windows = gtk_window_list_toplevels();
  for (GList* at = windows; at; at = at->next) {
    auto* window = GTK_WIDGET(at->data);
    const char* shown = gtk_window_get_title(GTK_WINDOW(window));
    // Null until the widget is realized, which is why it is tested before its state is read.
    GdkWindow* native = gtk_widget_get_window(window);
    // Withdrawn until the server's map event has come: only then can input reach it.
    if (!found && shown && title == shown && gtk_widget_get_mapped(window) && native &&
        !(gdk_window_get_state(native) & GDK_WINDOW_STATE_WITHDRAWN))
      found = gdk_x11_window_get_xid(native);
  }
  g_list_free(windows);
  return found;
}

void DesktopEvents::ForceScale(int scale) { gdk_x11_display_set_window_scale(gdk_display_get_default(), scale); }

}  // namespace Lumiva::Testing
