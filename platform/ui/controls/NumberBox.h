#pragma once

#include <limits>
#include <memory>

#include "platform/ui/controls/RangeBase.h"
#include "platform/ui/text/TextBox.h"

namespace Platform::Globalization {
class DecimalFormatter;
}

namespace Platform::UI {

// A number typed as text. The text becomes the value on Enter or when the box loses the focus;
// an empty text is no value (NaN), and text that does not read as a number leaves the value as
// it was and shows it again. The value is kept inside [Minimum, Maximum].
class NumberBox : public TextBox {
 public:
  NumberBox();

  double Value() const;
  void Value(double value);
  double Minimum() const;
  void Minimum(double value);
  double Maximum() const;
  void Maximum(double value);
  static const DependencyProperty& ValueProperty();
  static const DependencyProperty& MinimumProperty();
  static const DependencyProperty& MaximumProperty();

  // Formats and reads the text; the invariant culture's plain numbers when null.
  std::shared_ptr<Globalization::DecimalFormatter> NumberFormatter() const { return formatter_; }
  void NumberFormatter(std::shared_ptr<Globalization::DecimalFormatter> value);

  RoutedEvent<RangeBaseValueChangedEventArgs> ValueChanged;

  // Reads the text into the value now.
  void Commit();

 protected:
  void OnKeyDown(KeyRoutedEventArgs& args) override;
  void OnLostFocus(RoutedEventArgs& args) override;
  void OnPropertyChanged(const DependencyPropertyChangedEventArgs& args) override;

 private:
  void ShowValue();

  std::shared_ptr<Globalization::DecimalFormatter> formatter_;
};

}  // namespace Platform::UI
