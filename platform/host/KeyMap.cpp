/*
 * Translates GDK key values into virtual keys in two stages. Letters, digits and keypad digits
 * form unbroken runs, so their keys are computed as a distance from the start of the run; the
 * remaining known keys are looked up in a constant table. The lookup keeps no state between calls.
 */
#include "platform/host/KeyMap.h"

#include <gdk/gdkkeysyms.h>

#include <unordered_map>

namespace Platform::Host {

namespace {

using UI::VirtualKey;

// Correct only while the enumerators from A, Number0 and NumberPad0 run on without gaps, in the
// same order as the GDK values. The range is the caller's to check: GDK_KEY_c lies 2 past
// GDK_KEY_a and so gives A + 2, which is C.
VirtualKey Offset(VirtualKey first, unsigned by) {
  return static_cast<VirtualKey>(static_cast<int>(first) + static_cast<int>(by));
}

// Built on the first call and kept for the life of the process. Several key values may share a
// virtual key: both Alt keys give Menu, so left and right can't be told apart afterwards, and
// ISO_Left_Tab, which X sends for Shift+Tab, gives plain Tab.
const std::unordered_map<unsigned, VirtualKey>& Table() {
  static const std::unordered_map<unsigned, VirtualKey> table{
      {GDK_KEY_F1, VirtualKey::F1}, {GDK_KEY_F2, VirtualKey::F2}, {GDK_KEY_F3, VirtualKey::F3},
      {GDK_KEY_F4, VirtualKey::F4}, {GDK_KEY_F5, VirtualKey::F5}, {GDK_KEY_F6, VirtualKey::F6},
      {GDK_KEY_F7, VirtualKey::F7}, {GDK_KEY_F8, VirtualKey::F8}, {GDK_KEY_F9, VirtualKey::F9},
      {GDK_KEY_F10, VirtualKey::F10}, {GDK_KEY_F11, VirtualKey::F11}, {GDK_KEY_F12, VirtualKey::F12},
      {GDK_KEY_Left, VirtualKey::Left}, {GDK_KEY_Up, VirtualKey::Up},
      {GDK_KEY_Right, VirtualKey::Right}, {GDK_KEY_Down, VirtualKey::Down},
      {GDK_KEY_Home, VirtualKey::Home}, {GDK_KEY_End, VirtualKey::End},
      {GDK_KEY_Page_Up, VirtualKey::PageUp}, {GDK_KEY_Page_Down, VirtualKey::PageDown},
      {GDK_KEY_Insert, VirtualKey::Insert}, {GDK_KEY_Delete, VirtualKey::Delete},
      {GDK_KEY_BackSpace, VirtualKey::Back}, {GDK_KEY_Tab, VirtualKey::Tab},
      {GDK_KEY_ISO_Left_Tab, VirtualKey::Tab}, {GDK_KEY_Return, VirtualKey::Enter},
      {GDK_KEY_Escape, VirtualKey::Escape}, {GDK_KEY_space, VirtualKey::Space},
      {GDK_KEY_Shift_L, VirtualKey::LeftShift}, {GDK_KEY_Shift_R, VirtualKey::RightShift},
      {GDK_KEY_Control_L, VirtualKey::LeftControl}, {GDK_KEY_Control_R, VirtualKey::RightControl},
      {GDK_KEY_Alt_L, VirtualKey::Menu}, {GDK_KEY_Alt_R, VirtualKey::Menu},
      {GDK_KEY_Super_L, VirtualKey::LeftWindows}, {GDK_KEY_Super_R, VirtualKey::RightWindows},
      {GDK_KEY_Caps_Lock, VirtualKey::CapitalLock}, {GDK_KEY_Num_Lock, VirtualKey::NumberKeyLock},
      // The keypad: digits and operators with Num Lock on, the keys they double as without.
      {GDK_KEY_KP_Multiply, VirtualKey::Multiply}, {GDK_KEY_KP_Add, VirtualKey::Add},
      {GDK_KEY_KP_Separator, VirtualKey::Separator}, {GDK_KEY_KP_Subtract, VirtualKey::Subtract},
      {GDK_KEY_KP_Decimal, VirtualKey::Decimal}, {GDK_KEY_KP_Divide, VirtualKey::Divide},
      {GDK_KEY_KP_Enter, VirtualKey::Enter}, {GDK_KEY_KP_Home, VirtualKey::Home},
      {GDK_KEY_KP_End, VirtualKey::End}, {GDK_KEY_KP_Left, VirtualKey::Left},
      {GDK_KEY_KP_Up, VirtualKey::Up}, {GDK_KEY_KP_Right, VirtualKey::Right},
      {GDK_KEY_KP_Down, VirtualKey::Down}, {GDK_KEY_KP_Page_Up, VirtualKey::PageUp},
      {GDK_KEY_KP_Page_Down, VirtualKey::PageDown}, {GDK_KEY_KP_Insert, VirtualKey::Insert},
      {GDK_KEY_KP_Delete, VirtualKey::Delete},
  };
  return table;
}

}  // namespace

std::optional<UI::VirtualKey> VirtualKeyFromKeyValue(unsigned keyValue) {
  // Both cases of a letter lead to the same key, so Shift and Caps Lock don't change the result.
  if (keyValue >= GDK_KEY_a && keyValue <= GDK_KEY_z) return Offset(VirtualKey::A, keyValue - GDK_KEY_a);
  if (keyValue >= GDK_KEY_A && keyValue <= GDK_KEY_Z) return Offset(VirtualKey::A, keyValue - GDK_KEY_A);
  if (keyValue >= GDK_KEY_0 && keyValue <= GDK_KEY_9) return Offset(VirtualKey::Number0, keyValue - GDK_KEY_0);
  // Keypad digits stay distinct from the top row: KP_7 gives NumberPad0 + 7, while 7 gives Number0
  // + 7.
  if (keyValue >= GDK_KEY_KP_0 && keyValue <= GDK_KEY_KP_9)
    return Offset(VirtualKey::NumberPad0, keyValue - GDK_KEY_KP_0);
  auto found = Table().find(keyValue);
  if (found == Table().end()) return std::nullopt;
  return found->second;
}

}  // namespace Platform::Host
