#pragma once

#include "platform/ui/text/TextBox.h"

namespace Platform::UI {

// A text box that shows one PasswordChar per character. Its text is never written to the
// diagnostic trace or a log, and its description names no content.
class PasswordBox : public TextBox {
 public:
  PasswordBox();

  std::string Password() const { return Text(); }
  void Password(std::string value) { Text(std::move(value)); }
  std::string PasswordChar() const;
  void PasswordChar(std::string value);
  static const DependencyProperty& PasswordCharProperty();

  std::string ToString() const override { return "PasswordBox"; }

  RoutedEvent<RoutedEventArgs> PasswordChanged;

 protected:
  std::string ShownText() const override;
  bool AllowsCopy() const override { return false; }
};

}  // namespace Platform::UI
