/*
 * Adds an address to ButtonBase and launches it on a click, after the base has raised Click and
 * run the command.
 */
#include "platform/ui/controls/HyperlinkButton.h"

#include "platform/ui/window/Launcher.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

PLATFORM_UI_PROPERTY(HyperlinkButton, std::string, NavigateUri, PropertyMetadata(std::string()))

HyperlinkButton::HyperlinkButton() = default;

void HyperlinkButton::OnClick() {
  ButtonBase::OnClick();
  // Read after the base's click, so a Click handler can still set the address or clear it; an
  // empty one launches nothing.
  auto address = NavigateUri();
  if (address.empty()) return;
  // The outcome is the launcher's concern; a refusal is already in the trace.
  [[maybe_unused]] auto launched = Launcher::LaunchUriAsync(address);
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::HyperlinkButton) {
  using namespace Platform::UI;
  using H = HyperlinkButton;
  type.Base<ButtonBase>();
  RegisterProperty(type, H::NavigateUriProperty(), &H::NavigateUri, &H::NavigateUri);
}
