/*
 * Answers key and modifier queries from the sets of held and locked keys plus the reported
 * modifiers; the combined result is worked out anew at each call, never stored.
 */
#include "platform/ui/input/KeyboardState.h"

#include <algorithm>
#include <initializer_list>

namespace Platform::UI {

namespace {

bool IsToggleKey(VirtualKey key) {
  return key == VirtualKey::CapitalLock || key == VirtualKey::NumberKeyLock || key == VirtualKey::Scroll;
}

}  // namespace

bool KeyboardState::Press(VirtualKey key) {
  bool wasDown = keysDown_.contains(key);
  keysDown_.insert(key);
  // Repeated presses without a release must not toggle again. erase returns 0 for an unlocked key,
  // which is then inserted: press locks, release and press unlocks.
  if (!wasDown && IsToggleKey(key) && !keysLocked_.erase(key)) keysLocked_.insert(key);
  return wasDown;
}

// Leaves the lock as it is; a key not held gives false.
bool KeyboardState::Release(VirtualKey key) { return keysDown_.erase(key) > 0; }

VirtualKeyModifiers KeyboardState::Modifiers() const {
  auto held = [&](std::initializer_list<VirtualKey> keys) {
    return std::any_of(keys.begin(), keys.end(), [&](VirtualKey key) { return keysDown_.contains(key); });
  };
  // Held keys only add to the report: Shift reported and LeftControl held give both, and releasing
  // a Shift key leaves the reported Shift.
  auto modifiers = reportedModifiers_;
  if (held({VirtualKey::Control, VirtualKey::LeftControl, VirtualKey::RightControl})) modifiers = modifiers | VirtualKeyModifiers::Control;
  if (held({VirtualKey::Menu, VirtualKey::LeftMenu, VirtualKey::RightMenu})) modifiers = modifiers | VirtualKeyModifiers::Menu;
  if (held({VirtualKey::Shift, VirtualKey::LeftShift, VirtualKey::RightShift})) modifiers = modifiers | VirtualKeyModifiers::Shift;
  if (held({VirtualKey::LeftWindows, VirtualKey::RightWindows})) modifiers = modifiers | VirtualKeyModifiers::Windows;
  return modifiers;
}

CoreVirtualKeyStates KeyboardState::GetKeyState(VirtualKey key) const {
  auto modifiers = Modifiers();
  // LeftShift held makes Shift down too, but not RightShift.
  bool down = keysDown_.contains(key) ||
              (key == VirtualKey::Control && HasFlag(modifiers, VirtualKeyModifiers::Control)) ||
              (key == VirtualKey::Shift && HasFlag(modifiers, VirtualKeyModifiers::Shift)) ||
              (key == VirtualKey::Menu && HasFlag(modifiers, VirtualKeyModifiers::Menu));
  auto states = down ? CoreVirtualKeyStates::Down : CoreVirtualKeyStates::None;
  if (keysLocked_.contains(key)) states = states | CoreVirtualKeyStates::Locked;
  return states;
}

void KeyboardState::SetLockState(VirtualKey key, bool locked) {
  // Sets rather than toggles, so repeating a report changes nothing.
  if (locked) keysLocked_.insert(key);
  else keysLocked_.erase(key);
}

}  // namespace Platform::UI
