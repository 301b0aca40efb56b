#pragma once

namespace Platform::UI {

// How an element got the focus.
enum class FocusState { Unfocused = 0, Pointer = 1, Keyboard = 2, Programmatic = 3 };

}  // namespace Platform::UI
