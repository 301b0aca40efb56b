/*
 * Names the text wrapping modes; the values start at 1, so zero matches none.
 */
#pragma once

namespace Platform::UI {

enum class TextWrapping { NoWrap = 1, Wrap = 2, WrapWholeWords = 3 };

}  // namespace Platform::UI
