/*
 * Lists the ways of fitting content to a space.
 */
#pragma once

namespace Platform::UI {

enum class Stretch { None = 0, Fill = 1, Uniform = 2, UniformToFill = 3 };

}  // namespace Platform::UI
