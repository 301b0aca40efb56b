#pragma once

#include "platform/ui/media/Brush.h"

namespace Platform::UI {

// Paints what lies below the area, blurred by Amount (the blur's standard deviation in pixels).
class BackdropBlurBrush : public Brush {
 public:
  double Amount() const;
  void Amount(double value);
  static const DependencyProperty& AmountProperty();
};

}  // namespace Platform::UI
