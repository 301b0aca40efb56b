#pragma once

namespace Platform::UI {

// Left and Right are the edges of left-to-right text, which is all the element tree lays out.
enum class TextAlignment { Center = 0, Left = 1, Right = 2, Justify = 3 };

}  // namespace Platform::UI
