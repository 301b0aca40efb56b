/*
 * Holds a number between two ends and reports its changes. A change of Value, Minimum or Maximum
 * goes through OnPropertyChanged, which sets a corrected value if Coerce gives a different one,
 * and otherwise raises ValueChanged when the value differs from reported_, the one last announced.
 * Derived controls use Coerce for their own results.
 */
#include "platform/ui/controls/RangeBase.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

PLATFORM_UI_PROPERTY(RangeBase, double, Minimum, PropertyMetadata(0.0))
PLATFORM_UI_PROPERTY(RangeBase, double, Maximum, PropertyMetadata(1.0))
PLATFORM_UI_PROPERTY(RangeBase, double, Value, PropertyMetadata(0.0))
PLATFORM_UI_PROPERTY(RangeBase, double, SmallChange, PropertyMetadata(0.1))
PLATFORM_UI_PROPERTY(RangeBase, double, LargeChange, PropertyMetadata(1.0))

RangeBase::RangeBase() = default;

double RangeBase::Coerce(double value) const {
  // NaN has no nearer end, so the last reported value takes its place.
  if (std::isnan(value)) return reported_;
  double low = Minimum();
  // A Maximum below Minimum shrinks the range to Minimum: ends of 5 and 3 turn each number into 5.
  double high = std::max(low, Maximum());
  return std::clamp(value, low, high);
}

void RangeBase::OnPropertyChanged(const DependencyPropertyChangedEventArgs& args) {
  Control::OnPropertyChanged(args);
  const auto& property = args.Property();
  if (&property != &ValueProperty() && &property != &MinimumProperty() && &property != &MaximumProperty()) return;
  double value = Value();
  double coerced = Coerce(value);
  // Setting the coerced value comes back here; only the settled value is reported.
  if (coerced != value) {
    // In a range of 0 to 10 with 4 reported, setting 15 sets 10 here, and the nested call reports
    // 4 to 10 once.
    Value(coerced);
    return;
  }
  if (value == reported_) return;
  RangeBaseValueChangedEventArgs event(reported_, value);
  // Stored before the handlers run, so one that sets Value again is compared with this value and
  // not with the older one.
  reported_ = value;
  event.OriginalSource(shared_from_this());
  ValueChanged(shared_from_this(), event);
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::RangeBase) {
  using namespace Platform::UI;
  using R = RangeBase;
  type.Base<Control>();
  RegisterProperty(type, R::MinimumProperty(), &R::Minimum, &R::Minimum);
  RegisterProperty(type, R::MaximumProperty(), &R::Maximum, &R::Maximum);
  RegisterProperty(type, R::ValueProperty(), &R::Value, &R::Value);
  RegisterProperty(type, R::SmallChangeProperty(), &R::SmallChange, &R::SmallChange);
  RegisterProperty(type, R::LargeChangeProperty(), &R::LargeChange, &R::LargeChange);
}
