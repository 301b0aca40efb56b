/*
 * Turns GTK's pointer, touch, scroll, key and input method signals into calls on the window's
 * InputManager. ConnectInput wires the signals; each handler looks the target window up anew and
 * does without it when it is gone. Modifiers are reported before the event they belong to, so that
 * the element tree sees both together. Between events the code remembers the pen's barrel button,
 * the wheel positions, the live touches and the keys the input method took, and OnFocusOut clears
 * them. FollowTextFocus turns the input method on and off as text elements gain and lose focus.
 */
#include <algorithm>

#include "platform/host/KeyMap.h"
#include "platform/host/detail/HostWindowImpl.h"
#include "platform/ui/input/InputManager.h"
#include "platform/ui/input/PointerInput.h"
#include "platform/ui/window/Window.h"

namespace Platform::Host {

namespace {

using UI::VirtualKey;
using UI::VirtualKeyModifiers;

// The mouse and the pen have fixed ids, by which OnGrabBroken picks them out among the held
// pointers. Touches draw theirs from nextTouchId.
constexpr std::uint32_t kMouseId = 1;
constexpr std::uint32_t kPenId = 2;

// GDK reports Alt as MOD1, here Menu, and the Super key as SUPER, MOD4 or both; either bit gives
// Windows once.
VirtualKeyModifiers ModifiersOf(guint state) {
  auto modifiers = VirtualKeyModifiers::None;
  if (state & GDK_CONTROL_MASK) modifiers = modifiers | VirtualKeyModifiers::Control;
  if (state & GDK_MOD1_MASK) modifiers = modifiers | VirtualKeyModifiers::Menu;
  if (state & GDK_SHIFT_MASK) modifiers = modifiers | VirtualKeyModifiers::Shift;
  if (state & (GDK_SUPER_MASK | GDK_MOD4_MASK)) modifiers = modifiers | VirtualKeyModifiers::Windows;
  return modifiers;
}

// The modifier a key itself stands for. OnKey takes it out of the state on release; for an
// ordinary key None takes out nothing.
VirtualKeyModifiers ModifierOf(VirtualKey key) {
  switch (key) {
    case VirtualKey::LeftControl:
    case VirtualKey::RightControl: return VirtualKeyModifiers::Control;
    case VirtualKey::LeftShift:
    case VirtualKey::RightShift: return VirtualKeyModifiers::Shift;
    case VirtualKey::Menu: return VirtualKeyModifiers::Menu;
    case VirtualKey::LeftWindows:
    case VirtualKey::RightWindows: return VirtualKeyModifiers::Windows;
    default: return VirtualKeyModifiers::None;
  }
}

// GDK's numbers 8 and 9 are the side buttons. Numbers without an entry give nullopt, and OnButton
// swallows their events.
std::optional<UI::PointerButton> ButtonOf(guint button) {
  switch (button) {
    case 1: return UI::PointerButton::Left;
    case 2: return UI::PointerButton::Middle;
    case 3: return UI::PointerButton::Right;
    case 8: return UI::PointerButton::XButton1;
    case 9: return UI::PointerButton::XButton2;
    default: return std::nullopt;
  }
}

// A pen's tip or eraser, by the device that produced the event.
bool IsPen(GdkEvent* event, bool& eraser) {
  GdkDevice* device = gdk_event_get_source_device(event);
  if (!device) return false;
  auto source = gdk_device_get_source(device);
  eraser = source == GDK_SOURCE_ERASER;
  return source == GDK_SOURCE_PEN || eraser;
}

// Everything that is not a pen or eraser is reported as the mouse, and the barrel state is then
// ignored. Touches do not come through here; OnTouch builds its own input.
UI::PointerInput InputAt(GdkEvent* event, double x, double y, bool barrel) {
  UI::PointerInput input;
  input.PointerId = kMouseId;
  input.Position = {x, y};
  bool eraser = false;
  if (IsPen(event, eraser)) {
    input.PointerId = kPenId;
    input.DeviceType = UI::PointerDeviceType::Pen;
    input.IsEraser = eraser;
    input.IsBarrelButtonPressed = barrel;
    double pressure = 0;
    // Pressure is clamped to 0 through 1, so a device reporting 1.2 gives 1. A pen without a
    // pressure axis counts as half pressed, so that its strokes do not vanish.
    input.Pressure = gdk_event_get_axis(event, GDK_AXIS_PRESSURE, &pressure)
                         ? static_cast<float>(std::clamp(pressure, 0.0, 1.0))
                         : 0.5f;
  }
  return input;
}

}  // namespace

void HostWindow::Impl::ConnectInput() {
  // A widget gets just the events it has asked for, so a new handler on the area may need its mask
  // added here.
  gtk_widget_add_events(area, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                                  GDK_LEAVE_NOTIFY_MASK | GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK |
                                  GDK_TOUCH_MASK | GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK |
                                  GDK_FOCUS_CHANGE_MASK);
  Connect(area, "button-press-event", [](GtkWidget*, GdkEventButton* event, Impl* self) -> gboolean { return self->OnButton(event); });
  Connect(area, "button-release-event", [](GtkWidget*, GdkEventButton* event, Impl* self) -> gboolean { return self->OnButton(event); });
  Connect(area, "motion-notify-event", [](GtkWidget*, GdkEventMotion* event, Impl* self) -> gboolean { return self->OnMotion(event); });
  Connect(area, "leave-notify-event", [](GtkWidget*, GdkEventCrossing* event, Impl* self) -> gboolean { return self->OnLeave(event); });
  Connect(area, "scroll-event", [](GtkWidget*, GdkEventScroll* event, Impl* self) -> gboolean { return self->OnScroll(event); });
  Connect(area, "touch-event", [](GtkWidget*, GdkEventTouch* event, Impl* self) -> gboolean { return self->OnTouch(event); });
  Connect(area, "grab-broken-event", [](GtkWidget*, GdkEvent*, Impl* self) -> gboolean {
    self->OnGrabBroken();
    return FALSE;
  });
  // Keys are taken at the toplevel, ahead of GTK's own handling of them; OnKey decides whether
  // they are meant for the drawing area.
  Connect(toplevel, "key-press-event", [](GtkWidget*, GdkEventKey* event, Impl* self) -> gboolean { return self->OnKey(event); });
  Connect(toplevel, "key-release-event", [](GtkWidget*, GdkEventKey* event, Impl* self) -> gboolean { return self->OnKey(event); });
  Connect(toplevel, "focus-out-event", [](GtkWidget*, GdkEventFocus*, Impl* self) -> gboolean {
    self->OnFocusOut();
    return FALSE;
  });
  Connect(toplevel, "focus-in-event", [](GtkWidget*, GdkEventFocus*, Impl* self) -> gboolean {
    self->FollowTextFocus();
    return FALSE;
  });

  inputMethod = gtk_im_multicontext_new();
  gtk_im_context_set_use_preedit(inputMethod, TRUE);
  Connect(inputMethod, "commit", [](GtkIMContext*, gchar* text, Impl* self) {
    if (auto target = self->Target()) target->Input().CharacterReceived(text);
    // Committed text moves the caret, and the input method's candidate window should follow it.
    self->PlaceInputMethodCursor();
  });
  Connect(inputMethod, "preedit-start", [](GtkIMContext*, Impl* self) {
    if (auto target = self->Target()) target->Input().CompositionStarted();
  });
  Connect(inputMethod, "preedit-changed", [](GtkIMContext* context, Impl* self) {
    gchar* text = nullptr;
    gint cursor = 0;
    // The string is a fresh copy that must be freed below. The cursor counts characters, not
    // bytes.
    gtk_im_context_get_preedit_string(context, &text, nullptr, &cursor);
    if (auto target = self->Target()) target->Input().CompositionChanged(text ? text : "", cursor);
    g_free(text);
    self->PlaceInputMethodCursor();
  });
  Connect(inputMethod, "preedit-end", [](GtkIMContext*, Impl* self) {
    if (auto target = self->Target()) target->Input().CompositionEnded();
  });

  if (auto target = Target()) {
    auto& focusChanged = target->Input().FocusChanged;
    auto token = focusChanged.add([this] { FollowTextFocus(); });
    // The subscription captures this, so it has to be removed before the Impl goes. The window is
    // held weakly, because it may be gone by then and must not be kept alive by this entry.
    disconnect.push_back([weak = window, token] {
      if (auto shown = weak.lock()) shown->Input().FocusChanged.remove(token);
    });
  }
}

void HostWindow::Impl::ReportModifiers(guint state) {
  if (auto target = Target()) target->Input().SetReportedModifiers(ModifiersOf(state));
}

bool HostWindow::Impl::OnButton(GdkEventButton* event) {
  auto* raw = reinterpret_cast<GdkEvent*>(event);
  // Double and triple presses repeat a press already reported; presses a touch emulates arrive
  // as touches.
  if (event->type != GDK_BUTTON_PRESS && event->type != GDK_BUTTON_RELEASE) return TRUE;
  if (gdk_event_get_pointer_emulated(raw)) return TRUE;
  auto target = Target();
  if (!target) return TRUE;
  bool press = event->type == GDK_BUTTON_PRESS;
  // The area takes the keyboard before the press is reported, so a focus change made by the press
  // handler comes last and stands.
  if (press) gtk_widget_grab_focus(area);
  ReportModifiers(event->state);
  auto input = InputAt(raw, event->x, event->y, penBarrel);
  auto& manager = target->Input();
  if (input.DeviceType == UI::PointerDeviceType::Pen) {
    if (event->button != 1) {
      // The barrel button changes the pen's state; it is not a contact of its own.
      penBarrel = press;
      // The input was built with the barrel's earlier state, so the new one is written in here;
      // later events pick it up from penBarrel.
      input.IsBarrelButtonPressed = press;
      manager.PointerMoved(input);
      return TRUE;
    }
  } else {
    auto button = ButtonOf(event->button);
    if (!button) return TRUE;
    input.Button = *button;
  }
  if (press) manager.PointerPressed(input);
  else manager.PointerReleased(input);
  return TRUE;
}

bool HostWindow::Impl::OnMotion(GdkEventMotion* event) {
  auto* raw = reinterpret_cast<GdkEvent*>(event);
  if (gdk_event_get_pointer_emulated(raw)) return TRUE;
  auto target = Target();
  if (!target) return TRUE;
  ReportModifiers(event->state);
  target->Input().PointerMoved(InputAt(raw, event->x, event->y, penBarrel));
  return TRUE;
}

bool HostWindow::Impl::OnLeave(GdkEventCrossing* event) {
  // Crossings caused by a grab starting or ending, and moves into a child window, do not mean that
  // the pointer has left the area.
  if (event->mode != GDK_CROSSING_NORMAL || event->detail == GDK_NOTIFY_INFERIOR) return FALSE;
  if (auto target = Target()) target->Input().PointerLeft(kMouseId);
  return FALSE;
}

bool HostWindow::Impl::OnScroll(GdkEventScroll* event) {
  auto target = Target();
  if (!target) return TRUE;
  // Positive is down and to the right. One smooth event can move both wheels and is then reported
  // twice; a result of zero is not reported at all.
  std::int32_t down = 0, across = 0;
  switch (event->direction) {
    case GDK_SCROLL_UP: down = wheel.Step(-1); break;
    case GDK_SCROLL_DOWN: down = wheel.Step(1); break;
    case GDK_SCROLL_LEFT: across = sidewaysWheel.Step(-1); break;
    case GDK_SCROLL_RIGHT: across = sidewaysWheel.Step(1); break;
    case GDK_SCROLL_SMOOTH:
      down = wheel.AddSmooth(event->delta_y);
      across = sidewaysWheel.AddSmooth(event->delta_x);
      break;
  }
  // With Shift held the element tree scrolls sideways.
  ReportModifiers(event->state);
  auto input = InputAt(reinterpret_cast<GdkEvent*>(event), event->x, event->y, penBarrel);
  if (down != 0) target->Input().PointerWheelChanged(input, down);
  if (across != 0) target->Input().PointerWheelChanged(input, across, UI::Orientation::Horizontal);
  return TRUE;
}

bool HostWindow::Impl::OnTouch(GdkEventTouch* event) {
  auto target = Target();
  if (!target) return TRUE;
  auto& manager = target->Input();
  UI::PointerInput input;
  input.DeviceType = UI::PointerDeviceType::Touch;
  input.Position = {event->x, event->y};
  ReportModifiers(event->state);
  auto found = touches.find(event->sequence);
  if (event->type == GDK_TOUCH_BEGIN) {
    // A second begin for a live sequence is ignored, so the first id stays in force until the
    // touch ends.
    if (found != touches.end()) return TRUE;
    // Each touch gets a new id, even when GDK reuses a sequence: if the counter stands at 10, two
    // fingers get 10 and 11, and the next touch after they lift gets 12.
    input.PointerId = nextTouchId++;
    touches.emplace(event->sequence, input.PointerId);
    gtk_widget_grab_focus(area);
    manager.PointerPressed(input);
    return TRUE;
  }
  // The rest of a touch that OnFocusOut has already cancelled ends up here and is dropped.
  if (found == touches.end()) return TRUE;
  input.PointerId = found->second;
  switch (event->type) {
    case GDK_TOUCH_UPDATE: manager.PointerMoved(input); break;
    case GDK_TOUCH_END:
      // The entry goes before the manager is told, so handlers run with the touch already
      // forgotten. The id was copied into input above.
      touches.erase(found);
      manager.PointerReleased(input);
      break;
    case GDK_TOUCH_CANCEL:
      touches.erase(found);
      manager.PointerCanceled(input.PointerId);
      break;
    default: break;
  }
  return TRUE;
}

void HostWindow::Impl::OnGrabBroken() {
  auto target = Target();
  if (!target) return;
  // A copy, because cancelling a pointer changes what is held. Touches are left alone: they have a
  // cancel event of their own.
  auto held = target->Input().HeldPointers();
  for (auto id : held)
    if (id == kMouseId || id == kPenId) target->Input().PointerCanceled(id);
}

bool HostWindow::Impl::OnKey(GdkEventKey* event) {
  // A native view over the drawing (a web page) has the keyboard: GTK gives it the key.
  if (auto* focused = gtk_window_get_focus(GTK_WINDOW(toplevel)); focused && focused != area) return FALSE;
  auto target = Target();
  if (!target) return TRUE;
  auto& manager = target->Input();
  bool press = event->type == GDK_KEY_PRESS;
  // The input method sees keys first while a text control listens; what it takes is its own.
  if (inputMethodFocused) {
    if (press && gtk_im_context_filter_keypress(inputMethod, event)) {
      // Remembered by hardware code, so that the matching release is withheld as well and the
      // element tree does not see a release without its press.
      keysTakenByInputMethod.insert(event->hardware_keycode);
      return TRUE;
    }
    // The input method is offered the release first, even for a key it took, so that it can keep
    // its own key state right.
    if (!press && (gtk_im_context_filter_keypress(inputMethod, event) || keysTakenByInputMethod.contains(event->hardware_keycode))) {
      keysTakenByInputMethod.erase(event->hardware_keycode);
      return TRUE;
    }
  }
  // The key was not taken this time. Forgetting it lets its release through, even if an earlier
  // press of the same key was taken.
  keysTakenByInputMethod.erase(event->hardware_keycode);

  // Shortcuts name the key, not the character a layout's shift level gives: look the key up
  // unshifted, in the first layout, keeping Num Lock for the keypad.
  guint keyValue = event->keyval;
  GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_window_get_display(event->window));
  // On a US layout Shift+1 arrives as an exclamation mark, and this lookup turns it back into 1.
  // Of the state just MOD2, usually Num Lock, is passed on, so keypad digits remain digits. If the
  // lookup fails, the event's own key value is used.
  guint unshifted = 0;
  if (gdk_keymap_translate_keyboard_state(keymap, event->hardware_keycode,
                                          static_cast<GdkModifierType>(event->state & GDK_MOD2_MASK), 0,
                                          &unshifted, nullptr, nullptr, nullptr))
    keyValue = unshifted;
  auto key = VirtualKeyFromKeyValue(keyValue);
  // A key without a counterpart is swallowed without being reported.
  if (!key) return TRUE;

  // Events of other keys bring the manager's lock states in line with the desktop, which may have
  // changed them while another window had the keyboard. For the two lock keys themselves the
  // manager just gets the key event.
  if (*key != VirtualKey::CapitalLock && *key != VirtualKey::NumberKeyLock) {
    manager.SetLockState(VirtualKey::CapitalLock, gdk_keymap_get_caps_lock_state(keymap));
    manager.SetLockState(VirtualKey::NumberKeyLock, gdk_keymap_get_num_lock_state(keymap));
  }
  // The desktop's state is the one before this event: a released modifier no longer counts.
  auto modifiers = ModifiersOf(event->state);
  // Releasing the left Shift while Control is held arrives with both bits set; clearing Shift
  // leaves Control. A pressed modifier is likewise not yet in the state, and the KeyDown below
  // announces it.
  if (!press)
    modifiers = static_cast<VirtualKeyModifiers>(static_cast<std::uint32_t>(modifiers) & ~static_cast<std::uint32_t>(ModifierOf(*key)));
  manager.SetReportedModifiers(modifiers);
  if (press) manager.KeyDown(*key, event->hardware_keycode);
  else manager.KeyUp(*key, event->hardware_keycode);
  // The key may have moved the caret, for instance an arrow key in a text box.
  PlaceInputMethodCursor();
  return TRUE;
}

void HostWindow::Impl::OnFocusOut() {
  auto target = Target();
  // The window's own input state is cleared even when the target is gone; the early return comes
  // after it.
  keysTakenByInputMethod.clear();
  penBarrel = false;
  wheel.Reset();
  sidewaysWheel.Reset();
  if (inputMethodFocused) {
    gtk_im_context_focus_out(inputMethod);
    inputMethodFocused = false;
  }
  if (!target) return;
  // Whatever is held now is released where this window cannot see it.
  auto& manager = target->Input();
  // Without these, a key released over another window would stay down here. Keys are released but
  // pointers cancelled, so that an unfinished press does not count as a click.
  for (auto key : manager.HeldKeys()) manager.KeyUp(key);
  for (auto id : manager.HeldPointers()) manager.PointerCanceled(id);
  touches.clear();
  manager.SetReportedModifiers(VirtualKeyModifiers::None);
}

// Compares what should be with inputMethodFocused and acts on the difference, so it can be called
// at any time and repeated calls change nothing.
void HostWindow::Impl::FollowTextFocus() {
  auto target = Target();
  bool wanted = target && !closed && gtk_window_has_toplevel_focus(GTK_WINDOW(toplevel)) &&
                target->Input().FocusTakesText();
  auto focused = wanted ? target->Input().FocusedElement() : nullptr;
  // Moving straight from one text element to another leaves wanted unchanged, so the element
  // itself is compared too. It is held weakly, and one that has been destroyed compares as null.
  bool moved = focused != textFocus.lock();
  textFocus = focused;
  // The reset drops a half-finished composition, which would otherwise carry on in the newly
  // focused element.
  if (wanted && inputMethodFocused && moved) {
    gtk_im_context_reset(inputMethod);
    PlaceInputMethodCursor();
  }
  if (wanted == inputMethodFocused) return;
  // Set before the calls below, because PlaceInputMethodCursor does nothing while the flag is
  // false.
  inputMethodFocused = wanted;
  if (wanted) {
    gtk_im_context_focus_in(inputMethod);
    PlaceInputMethodCursor();
  } else {
    gtk_im_context_reset(inputMethod);
    gtk_im_context_focus_out(inputMethod);
  }
}

void HostWindow::Impl::PlaceInputMethodCursor() {
  auto target = Target();
  // Callers need not check first: without a listening text element there is no caret to place.
  if (!target || !inputMethodFocused) return;
  // Coordinates are truncated and sizes raised to at least 1: a caret at X 12.7 with width 0.5
  // gives x 12 and width 1, so the rectangle is never empty.
  auto caret = target->Input().FocusedCaretRect();
  // Window coordinates are GDK's own units (view pixels); GDK scales them for the screen.
  GdkRectangle location{static_cast<int>(caret.X), static_cast<int>(caret.Y), std::max(1, static_cast<int>(caret.Width)),
                        std::max(1, static_cast<int>(caret.Height))};
  gtk_im_context_set_cursor_location(inputMethod, &location);
}

}  // namespace Platform::Host
