#pragma once

#include "platform/ui/core/Control.h"
#include "platform/ui/core/RoutedEventArgs.h"

namespace Platform::UI {

class RangeBaseValueChangedEventArgs : public RoutedEventArgs {
 public:
  RangeBaseValueChangedEventArgs(double oldValue, double newValue) : old_(oldValue), new_(newValue) {}
  double OldValue() const noexcept { return old_; }
  double NewValue() const noexcept { return new_; }

 private:
  double old_;
  double new_;
};

// A value kept inside [Minimum, Maximum]: a value set outside is moved to the nearer end, and
// moving an end moves the value with it. ValueChanged is raised once per real change.
class RangeBase : public Control {
 public:
  double Minimum() const;
  void Minimum(double value);
  double Maximum() const;
  void Maximum(double value);
  double Value() const;
  void Value(double value);
  double SmallChange() const;
  void SmallChange(double value);
  double LargeChange() const;
  void LargeChange(double value);

  static const DependencyProperty& MinimumProperty();
  static const DependencyProperty& MaximumProperty();
  static const DependencyProperty& ValueProperty();
  static const DependencyProperty& SmallChangeProperty();
  static const DependencyProperty& LargeChangeProperty();

  RoutedEvent<RangeBaseValueChangedEventArgs> ValueChanged;

 protected:
  RangeBase();
  void OnPropertyChanged(const DependencyPropertyChangedEventArgs& args) override;
  double Coerce(double value) const;

 private:
  double reported_ = 0;
};

}  // namespace Platform::UI
