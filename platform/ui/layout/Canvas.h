#pragma once

#include "platform/ui/layout/Panel.h"

namespace Platform::UI {

// Places each child at its Canvas.Left and Canvas.Top, at the size it asks for. A canvas asks for
// no space itself, and its children may lie outside it.
class Canvas : public Panel {
 public:
  static double GetLeft(const DependencyObject& element);
  static void SetLeft(DependencyObject& element, double value);
  static double GetTop(const DependencyObject& element);
  static void SetTop(DependencyObject& element, double value);
  // Drawing and hit-testing order among the children of any panel.
  static int GetZIndex(const DependencyObject& element);
  static void SetZIndex(DependencyObject& element, int value);

  static const DependencyProperty& LeftProperty();
  static const DependencyProperty& TopProperty();
  static const DependencyProperty& ZIndexProperty();

 protected:
  Size MeasureOverride(Size availableSize) override;
  Size ArrangeOverride(Size finalSize) override;
};

}  // namespace Platform::UI
