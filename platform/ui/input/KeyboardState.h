#pragma once

#include <set>
#include <vector>

#include "platform/ui/input/VirtualKey.h"

namespace Platform::UI {

// The keys held and the lock keys on, and the modifiers they make together with those the desktop
// reports. Part of InputManager.
class KeyboardState {
 public:
  // Whether the key was held already; a lock key pressed anew toggles.
  bool Press(VirtualKey key);
  // Whether the key was held.
  bool Release(VirtualKey key);

  VirtualKeyModifiers Modifiers() const;
  CoreVirtualKeyStates GetKeyState(VirtualKey key) const;
  void SetLockState(VirtualKey key, bool locked);
  void SetReportedModifiers(VirtualKeyModifiers held) { reportedModifiers_ = held; }
  std::vector<VirtualKey> HeldKeys() const { return {keysDown_.begin(), keysDown_.end()}; }

 private:
  std::set<VirtualKey> keysDown_;
  std::set<VirtualKey> keysLocked_;
  VirtualKeyModifiers reportedModifiers_ = VirtualKeyModifiers::None;
};

}  // namespace Platform::UI
