#include "editor/workspace/views/SliderExtended.h"

#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/input/ManipulationEventArgs.h"
#include "platform/ui/input/TappedRoutedEventArgs.h"

namespace LumivaPro::Views {

PLATFORM_UI_PROPERTY(SliderExtended, float, DeferredValue, Platform::UI::PropertyMetadata(15.0f))

// A drag along the track is a manipulation, so that its end is reported.
SliderExtended::SliderExtended() { ManipulationMode(Platform::UI::ManipulationModes::TranslateX); }

void SliderExtended::OnTapped(Platform::UI::TappedRoutedEventArgs& args) {
  DeferredValue(static_cast<float>(Value()));
  Slider::OnTapped(args);
}

void SliderExtended::OnManipulationCompleted(Platform::UI::ManipulationCompletedRoutedEventArgs& args) {
  // The slider whose drag ended is the container; another element's manipulation that bubbles
  // here leaves this slider alone.
  if (auto* slider = dynamic_cast<SliderExtended*>(args.Container().get()))
    slider->DeferredValue(static_cast<float>(slider->Value()));
  Slider::OnManipulationCompleted(args);
}

}  // namespace LumivaPro::Views

PLATFORM_TYPE(LumivaPro::Views::SliderExtended) {
  using LumivaPro::Views::SliderExtended;
  type.Base<Platform::UI::Slider>();
  Platform::UI::RegisterProperty(type, SliderExtended::DeferredValueProperty(), &SliderExtended::DeferredValue,
                                 &SliderExtended::DeferredValue);
}
