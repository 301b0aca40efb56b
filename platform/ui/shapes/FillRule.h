/*
 * Names the two rules for filling figures that overlap.
 */
#pragma once

namespace Platform::UI {

enum class FillRule { EvenOdd = 0, Nonzero = 1 };

}  // namespace Platform::UI
