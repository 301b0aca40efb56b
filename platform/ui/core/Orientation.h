/*
 * Names two directions; a value-initialized Orientation is Vertical, the zero enumerator.
 */
#pragma once

namespace Platform::UI {

enum class Orientation { Vertical = 0, Horizontal = 1 };

}  // namespace Platform::UI
