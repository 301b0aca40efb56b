#pragma once

namespace Platform::UI {

// Start and End are Left and Right: the text reads left to right.
enum class TextAlignment { Center = 0, Left = 1, Start = 1, Right = 2, End = 2, Justify = 3, DetectFromContent = 4 };

}  // namespace Platform::UI
