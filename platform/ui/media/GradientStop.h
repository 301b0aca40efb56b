#pragma once

#include "platform/ui/core/Color.h"
#include "platform/ui/core/DependencyObject.h"

namespace Platform::UI {

class GradientStop : public DependencyObject {
 public:
  UI::Color Color() const;
  void Color(UI::Color value);
  // Where along the gradient, 0 at its start and 1 at its end.
  double Offset() const;
  void Offset(double value);
  static const DependencyProperty& ColorProperty();
  static const DependencyProperty& OffsetProperty();
};

}  // namespace Platform::UI
