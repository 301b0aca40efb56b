/*
 * Turns pointer positions and keys into the value of a RangeBase. A press captures the pointer and
 * starts a drag, moves follow it, and the release sets the last position. DragTo maps x across the
 * width onto the range, and Snap rounds the result to a step.
 */
#include "platform/ui/controls/Slider.h"

#include <cmath>

#include "platform/ui/input/KeyRoutedEventArgs.h"
#include "platform/ui/input/PointerRoutedEventArgs.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

PLATFORM_UI_PROPERTY(Slider, double, StepFrequency, PropertyMetadata(1.0))

Slider::Slider() { Maximum(100.0); }

double Slider::Snap(double value) const {
  double step = StepFrequency();
  // The negated test catches NaN as well; without a usable step the value is only clamped.
  if (!(step > 0) || !std::isfinite(step)) return Coerce(value);
  // Steps count from Minimum: with Minimum 5 and step 10, 22 is 1.7 steps up, rounds to 2 and
  // gives 25. Coerce then cuts what lies past an end.
  return Coerce(Minimum() + std::round((value - Minimum()) / step) * step);
}

void Slider::DragTo(PointerRoutedEventArgs& args) {
  double width = RenderSize().Width;
  // Before layout the width may be zero, and the division below needs a positive one.
  if (!(width > 0)) return;
  double x = args.GetCurrentPoint(std::static_pointer_cast<UIElement>(shared_from_this())).Position.X;
  // At x 50 of 200 a range of 0 to 100 gives 25. A captured pointer may be outside the slider, and
  // Snap brings that back to an end.
  Value(Snap(Minimum() + x / width * (Maximum() - Minimum())));
  args.Handled(true);
}

void Slider::OnPointerPressed(PointerRoutedEventArgs& args) {
  RangeBase::OnPointerPressed(args);
  if (args.Handled()) return;
  dragging_ = CapturePointer(args.Pointer());
  DragTo(args);
}

void Slider::OnPointerMoved(PointerRoutedEventArgs& args) {
  RangeBase::OnPointerMoved(args);
  if (dragging_ && !args.Handled()) DragTo(args);
}

void Slider::OnPointerReleased(PointerRoutedEventArgs& args) {
  RangeBase::OnPointerReleased(args);
  if (!dragging_) return;
  DragTo(args);
  dragging_ = false;
  ReleasePointerCapture(args.Pointer());
}

void Slider::OnPointerCaptureLost(PointerRoutedEventArgs& args) {
  RangeBase::OnPointerCaptureLost(args);
  dragging_ = false;
}

void Slider::OnKeyDown(KeyRoutedEventArgs& args) {
  RangeBase::OnKeyDown(args);
  if (args.Handled()) return;
  // Without a positive step frequency the keys move by SmallChange instead.
  double step = StepFrequency() > 0 ? StepFrequency() : SmallChange();
  switch (args.Key()) {
    case VirtualKey::Left:
    case VirtualKey::Down: Value(Snap(Value() - step)); break;
    case VirtualKey::Right:
    case VirtualKey::Up: Value(Snap(Value() + step)); break;
    case VirtualKey::Home: Value(Minimum()); break;
    // Not snapped, so End reaches a Maximum that is no whole number of steps from Minimum.
    case VirtualKey::End: Value(Maximum()); break;
    // Other keys leave before the event is marked as handled.
    default: return;
  }
  args.Handled(true);
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::Slider) {
  using namespace Platform::UI;
  type.Base<RangeBase>();
  RegisterProperty(type, Slider::StepFrequencyProperty(), &Slider::StepFrequency, &Slider::StepFrequency);
}
