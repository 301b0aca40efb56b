/*
 * Two display states; hit testing skips a Collapsed element and its descendants.
 */
#pragma once

namespace Platform::UI {

enum class Visibility { Visible = 0, Collapsed = 1 };

}  // namespace Platform::UI
