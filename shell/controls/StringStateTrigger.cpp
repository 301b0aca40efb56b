/*
 * Turns a visual state on or off by comparing two texts. Both properties report to one callback,
 * which reads the pair afresh and passes the result to SetActive, so the order in which they are
 * set does not matter.
 */
#include "shell/controls/StringStateTrigger.h"

#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/markup/XamlValueConverters.h"

namespace Lumiva::Converters {

using Platform::UI::PropertyMetadata;

// With CurrentValue "a" and no TriggerValue the trigger is inactive; once TriggerValue becomes "a"
// too, the second callback activates it.
PLATFORM_UI_PROPERTY(StringStateTrigger, std::optional<std::string>, CurrentValue,
                     PropertyMetadata(nullptr, &StringStateTrigger::PropertyChangedCallback))
PLATFORM_UI_PROPERTY(StringStateTrigger, std::optional<std::string>, TriggerValue,
                     PropertyMetadata(nullptr, &StringStateTrigger::PropertyChangedCallback))

void StringStateTrigger::PropertyChangedCallback(Platform::UI::DependencyObject& d,
                                                 const Platform::UI::DependencyPropertyChangedEventArgs&) {
  // An object of another type is ignored.
  if (auto* trigger = dynamic_cast<StringStateTrigger*>(&d))
    trigger->SetActive(trigger->CurrentValue() == trigger->TriggerValue());
}

}  // namespace Lumiva::Converters

PLATFORM_TYPE(Lumiva::Converters::StringStateTrigger) {
  using T = Lumiva::Converters::StringStateTrigger;
  type.Base<Platform::UI::StateTriggerBase>();
  Platform::UI::RegisterProperty(type, T::CurrentValueProperty(), &T::CurrentValue, &T::CurrentValue);
  Platform::UI::RegisterProperty(type, T::TriggerValueProperty(), &T::TriggerValue, &T::TriggerValue);
  // Markup and bindings give the two values as texts.
  Platform::UI::XamlValueConverters::Register(typeid(std::optional<std::string>), [](std::string_view text, const auto&) {
    // A text converts to a present value, never to the missing one.
    return Platform::Runtime::Value(std::string(text));
  });
}
