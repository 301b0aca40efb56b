#pragma once

#include "platform/ui/controls/RangeBase.h"

namespace Platform::UI {

// A horizontal range the user drags across or steps with the arrow keys; values land on
// multiples of StepFrequency from Minimum.
class Slider : public RangeBase {
 public:
  Slider();

  double StepFrequency() const;
  void StepFrequency(double value);
  static const DependencyProperty& StepFrequencyProperty();

 protected:
  void OnPointerPressed(PointerRoutedEventArgs& args) override;
  void OnPointerMoved(PointerRoutedEventArgs& args) override;
  void OnPointerReleased(PointerRoutedEventArgs& args) override;
  void OnPointerCaptureLost(PointerRoutedEventArgs& args) override;
  void OnKeyDown(KeyRoutedEventArgs& args) override;

 private:
  double Snap(double value) const;
  void DragTo(PointerRoutedEventArgs& args);

  bool dragging_ = false;
};

}  // namespace Platform::UI
