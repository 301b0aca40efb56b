#pragma once

#include "platform/ui/core/DependencyObject.h"

namespace Platform::UI {

// What fills or strokes an area. Brushes are mutable and may be shared by several elements.
class Brush : public DependencyObject {
 public:
  double Opacity() const;
  void Opacity(double value);

  static const DependencyProperty& OpacityProperty();

 protected:
  Brush() = default;
};

}  // namespace Platform::UI
