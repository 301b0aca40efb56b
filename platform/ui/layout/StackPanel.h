#pragma once

#include "platform/ui/core/Orientation.h"
#include "platform/ui/layout/Panel.h"

namespace Platform::UI {

// Lines its children up one after the other, each at the size it asks for along the line and
// stretched across it, Spacing apart (collapsed children take no place and no spacing).
class StackPanel : public Panel {
 public:
  UI::Orientation Orientation() const;
  void Orientation(UI::Orientation value);
  double Spacing() const;
  void Spacing(double value);

  static const DependencyProperty& OrientationProperty();
  static const DependencyProperty& SpacingProperty();

 protected:
  Size MeasureOverride(Size availableSize) override;
  Size ArrangeOverride(Size finalSize) override;
};

}  // namespace Platform::UI
