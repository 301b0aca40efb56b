/*
 * Numbers the alignments alike in both directions, because Control casts either enum to int for
 * one shared switch.
 */
#pragma once

namespace Platform::UI {

enum class HorizontalAlignment { Left = 0, Center = 1, Right = 2, Stretch = 3 };
enum class VerticalAlignment { Top = 0, Center = 1, Bottom = 2, Stretch = 3 };

}  // namespace Platform::UI
