/*
 * Builds a control from markup and makes its two buttons raise or lower one numeric property.
 * Create loads the markup, fetches the buttons and connects their clicks; each click reads Value
 * and writes it back through the property setter. The remaining properties only carry settings:
 * nothing in the click path reads them.
 */
#include "editor/workspace/views/UpDownButtonControl.h"

#include <utility>

#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/markup/XamlReader.h"

namespace LumivaPro::Views {

using namespace Platform::UI;

// MinValue and MaxValue both default to 0, which does not pin Value to 0 because no step compares
// against them.
PLATFORM_UI_PROPERTY(UpDownButtonControl, Orientation, ButtonsOrientation, PropertyMetadata(Orientation::Horizontal))
PLATFORM_UI_PROPERTY(UpDownButtonControl, std::shared_ptr<::Platform::UI::Style>, UpButtonStyle, PropertyMetadata(std::shared_ptr<::Platform::UI::Style>()))
PLATFORM_UI_PROPERTY(UpDownButtonControl, std::shared_ptr<::Platform::UI::Style>, DownButtonStyle,
                     PropertyMetadata(std::shared_ptr<::Platform::UI::Style>()))
PLATFORM_UI_PROPERTY(UpDownButtonControl, double, Value, PropertyMetadata(0.0))
PLATFORM_UI_PROPERTY(UpDownButtonControl, double, MinValue, PropertyMetadata(0.0))
PLATFORM_UI_PROPERTY(UpDownButtonControl, double, MaxValue, PropertyMetadata(0.0))
PLATFORM_UI_PROPERTY(UpDownButtonControl, std::string, IconX, PropertyMetadata(std::string()))
PLATFORM_UI_PROPERTY(UpDownButtonControl, std::string, IconY, PropertyMetadata(std::string()))

UpDownButtonControl::UpDownButtonControl() = default;

std::shared_ptr<UpDownButtonControl> UpDownButtonControl::Create() {
  auto control = std::make_shared<UpDownButtonControl>();
  // The named parts exist only after the markup has loaded, so this precedes the lookups. Both
  // buttons are used without a null check, so the markup must define UpButton and DownButton.
  XamlReader::LoadComponent(*control, Address);
  control->upButton_ = XamlReader::GetPart<Button>(*control, "UpButton");
  control->downButton_ = XamlReader::GetPart<Button>(*control, "DownButton");
  // Weak: the buttons live inside the control.
  std::weak_ptr<UpDownButtonControl> weak = control;
  control->upButton_->Click.add([weak](const Sender& sender, RoutedEventArgs& e) {
    if (auto self = weak.lock()) self->UpButton_Click(sender, e);
  });
  control->downButton_->Click.add([weak](const Sender& sender, RoutedEventArgs& e) {
    if (auto self = weak.lock()) self->DownButton_Click(sender, e);
  });
  return control;
}

// Starting from 95, one click gives 105, even with a MaxValue of 100.
void UpDownButtonControl::UpButton_Click(const Sender&, RoutedEventArgs&) { Value(Value() + Step); }

void UpDownButtonControl::DownButton_Click(const Sender&, RoutedEventArgs&) { Value(Value() - Step); }

}  // namespace LumivaPro::Views

PLATFORM_TYPE(LumivaPro::Views::UpDownButtonControl) {
  using C = LumivaPro::Views::UpDownButtonControl;
  type.Base<Platform::UI::UserControl>();
  // Objects created by the type system need Create as well, since a bare constructor call loads no
  // markup and connects no button.
  type.Factory(&C::Create);
  // Getter and setter share one name; the parameter types of RegisterProperty select the overload.
  Platform::UI::RegisterProperty(type, C::ButtonsOrientationProperty(), &C::ButtonsOrientation, &C::ButtonsOrientation);
  Platform::UI::RegisterProperty(type, C::UpButtonStyleProperty(), &C::UpButtonStyle, &C::UpButtonStyle);
  Platform::UI::RegisterProperty(type, C::DownButtonStyleProperty(), &C::DownButtonStyle, &C::DownButtonStyle);
  Platform::UI::RegisterProperty(type, C::ValueProperty(), &C::Value, &C::Value);
  Platform::UI::RegisterProperty(type, C::MinValueProperty(), &C::MinValue, &C::MinValue);
  Platform::UI::RegisterProperty(type, C::MaxValueProperty(), &C::MaxValue, &C::MaxValue);
  Platform::UI::RegisterProperty(type, C::IconXProperty(), &C::IconX, &C::IconX);
  Platform::UI::RegisterProperty(type, C::IconYProperty(), &C::IconY, &C::IconY);
}
