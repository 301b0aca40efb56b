/*
 * Keeps the text of a text box and a numeric Value in step. Commit goes from text to value: it
 * parses, clamps and sets Value. ShowValue goes the other way and runs after a commit, a change of
 * value or a new formatter. OnPropertyChanged ties them together and raises ValueChanged, with NaN
 * standing for an empty box throughout.
 */
#include "platform/ui/controls/NumberBox.h"

#include <algorithm>
#include <cmath>

#include "platform/globalization/DecimalFormatter.h"
#include "platform/globalization/NumberText.h"
#include "platform/ui/input/KeyRoutedEventArgs.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/RoutedEventArgs.h"
#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

// A new box is empty and unbounded: the infinite ends let each finite number through the clamp in
// Commit.
PLATFORM_UI_PROPERTY(NumberBox, double, Value, PropertyMetadata(std::numeric_limits<double>::quiet_NaN()))
PLATFORM_UI_PROPERTY(NumberBox, double, Minimum, PropertyMetadata(-std::numeric_limits<double>::infinity()))
PLATFORM_UI_PROPERTY(NumberBox, double, Maximum, PropertyMetadata(std::numeric_limits<double>::infinity()))

NumberBox::NumberBox() = default;

void NumberBox::NumberFormatter(std::shared_ptr<Globalization::DecimalFormatter> value) {
  formatter_ = std::move(value);
  ShowValue();
}

void NumberBox::ShowValue() {
  double value = Value();
  if (std::isnan(value)) Text(std::string());
  else Text(formatter_ ? formatter_->Format(value) : Globalization::InvariantNumberText(value));
}

void NumberBox::Commit() {
  auto text = Text();
  // Text of nothing but spaces and tabs counts as empty.
  if (text.find_first_not_of(" \t") == std::string::npos) {
    Value(std::numeric_limits<double>::quiet_NaN());
    ShowValue();
    return;
  }
  std::optional<double> parsed;
  if (formatter_) {
    parsed = formatter_->ParseDouble(text);
  } else if (double number = 0; Globalization::TryParseInvariantDouble(text, number) && std::isfinite(number)) {
    // Only finite numbers get here, so text that reads as infinity or NaN is refused like any
    // other bad text.
    parsed = number;
  }
  // The clamp needs ordered ends, so a Maximum below Minimum is raised to it: with Minimum 10 and
  // Maximum 5, typing 7 gives 10.
  if (parsed) Value(std::clamp(*parsed, Minimum(), std::max(Minimum(), Maximum())));
  // Shown again either way: a refused text goes, an accepted one takes the formatter's form.
  ShowValue();
}

void NumberBox::OnKeyDown(KeyRoutedEventArgs& args) {
  // An Enter taken here does not reach TextBox; one already handled does, and commits nothing.
  if (args.Key() == VirtualKey::Enter && !args.Handled()) {
    Commit();
    args.Handled(true);
    return;
  }
  TextBox::OnKeyDown(args);
}

void NumberBox::OnLostFocus(RoutedEventArgs& args) {
  TextBox::OnLostFocus(args);
  Commit();
}

void NumberBox::OnPropertyChanged(const DependencyPropertyChangedEventArgs& args) {
  TextBox::OnPropertyChanged(args);
  if (&args.Property() != &ValueProperty()) return;
  double oldValue = args.OldValue().As<double>(), newValue = args.NewValue().As<double>();
  // NaN to NaN is no change, though NaN never equals itself.
  if (std::isnan(oldValue) && std::isnan(newValue)) return;
  // The text is refreshed before the event, so handlers find it in agreement with the new value.
  ShowValue();
  RangeBaseValueChangedEventArgs event(oldValue, newValue);
  event.OriginalSource(shared_from_this());
  ValueChanged(shared_from_this(), event);
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::NumberBox) {
  using namespace Platform::UI;
  using N = NumberBox;
  type.Base<TextBox>();
  RegisterProperty(type, N::ValueProperty(), &N::Value, &N::Value);
  RegisterProperty(type, N::MinimumProperty(), &N::Minimum, &N::Minimum);
  RegisterProperty(type, N::MaximumProperty(), &N::Maximum, &N::Maximum);
}
