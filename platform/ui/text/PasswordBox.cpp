/*
 * Shows a mask in place of the text and reports text changes as PasswordChanged. The real text
 * stays in the base text box; the mask is made from it on each request.
 */
#include "platform/ui/text/PasswordBox.h"

#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/RoutedEventArgs.h"
#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

PLATFORM_UI_PROPERTY(PasswordBox, std::string, PasswordChar, PropertyMetadata(std::string("\xE2\x97\x8F"), PropertyOptions::AffectsRender))

PasswordBox::PasswordBox() {
  // Forwards the base event with the same sender and arguments.
  TextChanged.add([this](const auto& sender, RoutedEventArgs& args) { PasswordChanged(sender, args); });
}

std::string PasswordBox::ShownText() const {
  auto text = Text();
  auto mask = PasswordChar();
  std::string shown;
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) shown += mask;
  return shown;
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::PasswordBox) {
  using namespace Platform::UI;
  using P = PasswordBox;
  type.Base<TextBox>();
  type.Property("Password", &P::Password, &P::Password);
  RegisterProperty(type, P::PasswordCharProperty(), &P::PasswordChar, &P::PasswordChar);
}
