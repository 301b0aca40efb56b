/*
 * Declares a brush described by a single color, which is a dependency property and not a field of
 * its own.
 */
#pragma once

#include "platform/ui/media/Brush.h"
#include "platform/ui/core/Color.h"

namespace Platform::UI {

class SolidColorBrush : public Brush {
 public:
  SolidColorBrush() = default;
  explicit SolidColorBrush(UI::Color color);

  UI::Color Color() const;
  void Color(UI::Color value);

  static const DependencyProperty& ColorProperty();
};

}  // namespace Platform::UI
