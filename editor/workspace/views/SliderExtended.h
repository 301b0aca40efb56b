#pragma once

#include "platform/ui/controls/Slider.h"

namespace LumivaPro::Views {

// A slider that also offers the value it settled on: DeferredValue follows Value only on a tap
// and when a drag ends, so a costly property bound to it is written once per gesture.
class SliderExtended : public Platform::UI::Slider {
 public:
  SliderExtended();

  float DeferredValue() const;
  void DeferredValue(float value);
  static const Platform::UI::DependencyProperty& DeferredValueProperty();

 protected:
  void OnTapped(Platform::UI::TappedRoutedEventArgs& args) override;
  void OnManipulationCompleted(Platform::UI::ManipulationCompletedRoutedEventArgs& args) override;
};

}  // namespace LumivaPro::Views
