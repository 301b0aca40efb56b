/*
 * Sets the fixed group name in the factory, after the shared pointer exists, and registers that
 * factory for the type; constructing a button directly would skip the name.
 */
#include "shell/controls/RadioButtonWithFixedGroupName.h"

#include "platform/runtime/TypeBuilder.h"

namespace Lumiva::UserControls {

std::shared_ptr<RadioButtonWithFixedGroupName> RadioButtonWithFixedGroupName::Create() {
  auto button = std::make_shared<RadioButtonWithFixedGroupName>();
  button->GroupName("RadioButtonWithFixedGroupName");
  return button;
}

}  // namespace Lumiva::UserControls

PLATFORM_TYPE(Lumiva::UserControls::RadioButtonWithFixedGroupName) {
  using C = Lumiva::UserControls::RadioButtonWithFixedGroupName;
  type.Base<Platform::UI::RadioButton>();
  type.Factory(&C::Create);
}
