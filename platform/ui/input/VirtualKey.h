#pragma once

#include <cstdint>

#include "platform/ui/core/FlagOperators.h"

namespace Platform::UI {

// Key codes with the values of the common virtual-key table, so that numbers stored or
// compared by callers (13 Enter, 16 Shift, 17 Control, 37-40 arrows, 46 Delete) keep meaning.
enum class VirtualKey : std::int32_t {
  None = 0,
  LeftButton = 1,
  RightButton = 2,
  Cancel = 3,
  MiddleButton = 4,
  Back = 8,
  Tab = 9,
  Clear = 12,
  Enter = 13,
  Shift = 16,
  Control = 17,
  Menu = 18,
  Pause = 19,
  CapitalLock = 20,
  Escape = 27,
  Space = 32,
  PageUp = 33,
  PageDown = 34,
  End = 35,
  Home = 36,
  Left = 37,
  Up = 38,
  Right = 39,
  Down = 40,
  Insert = 45,
  Delete = 46,
  Number0 = 48, Number1, Number2, Number3, Number4, Number5, Number6, Number7, Number8, Number9,
  A = 65, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  LeftWindows = 91,
  RightWindows = 92,
  // The menu key, which asks for a context menu.
  Application = 93,
  NumberPad0 = 96, NumberPad1, NumberPad2, NumberPad3, NumberPad4, NumberPad5, NumberPad6,
  NumberPad7, NumberPad8, NumberPad9,
  Multiply = 106,
  Add = 107,
  Separator = 108,
  Subtract = 109,
  Decimal = 110,
  Divide = 111,
  F1 = 112, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  NumberKeyLock = 144,
  Scroll = 145,
  LeftShift = 160,
  RightShift = 161,
  LeftControl = 162,
  RightControl = 163,
  LeftMenu = 164,
  RightMenu = 165,
};

// The modifier keys held while an input event happened.
enum class VirtualKeyModifiers : std::uint32_t { None = 0, Control = 1, Menu = 2, Shift = 4, Windows = 8 };

template <>
struct IsFlagEnum<VirtualKeyModifiers> : std::true_type {};

// A key's state as the window sees it: held down, and for toggling keys, switched on.
enum class CoreVirtualKeyStates : std::uint32_t { None = 0, Down = 1, Locked = 2 };

template <>
struct IsFlagEnum<CoreVirtualKeyStates> : std::true_type {};

// What the keyboard reported about one key event.
struct CorePhysicalKeyStatus {
  std::uint32_t RepeatCount = 1;
  std::uint32_t ScanCode = 0;
  bool IsExtendedKey = false;
  bool IsMenuKeyDown = false;
  // The key was already down: an auto-repeat.
  bool WasKeyDown = false;
  bool IsKeyReleased = false;
};

}  // namespace Platform::UI
