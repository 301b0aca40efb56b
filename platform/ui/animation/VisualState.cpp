/*
 * Gives each visual state an owner number for its setters' values and makes states and transitions
 * available to markup. Setters and triggers are added through callbacks that check the item's type
 * first; single values such as the name and the storyboard are registered as type properties.
 */
#include "platform/ui/animation/VisualState.h"

#include "platform/runtime/Exceptions.h"
#include "platform/ui/core/ContentPropertyAttribute.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/markup/XamlMembers.h"

namespace Platform::UI {

// The number is taken once and kept for the state's life, so that VisualStateGroup can later clear
// the setter values it wrote under it.
VisualState::VisualState() : setterOwner_(NewAnimationOwner()) {}

namespace {

// Markup finds these by name before it has asked the type for anything else.
const bool g_visualStateMembers = [] {
  XamlMembers::RegisterCollection(typeid(VisualState), "Setters", [](Runtime::Object& owner, const Runtime::Value& item) {
    if (!item.Is<std::shared_ptr<Setter>>()) throw Platform::Runtime::InvalidCastException("The item is not a Setter.");
    dynamic_cast<VisualState&>(owner).Setters().push_back(item.As<std::shared_ptr<Setter>>());
  });
  XamlMembers::RegisterCollection(typeid(VisualState), "StateTriggers", [](Runtime::Object& owner, const Runtime::Value& item) {
    if (!item.Is<std::shared_ptr<StateTriggerBase>>())
      throw Platform::Runtime::InvalidCastException("The item is not a state trigger.");
    // Appending does not link the trigger to a group. VisualStateGroup::AddState does that for the
    // triggers present at that moment, so they must be added before the state joins its group.
    dynamic_cast<VisualState&>(owner).StateTriggers().push_back(item.As<std::shared_ptr<StateTriggerBase>>());
  });
  return true;
}();

}  // namespace

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::VisualState) {
  using namespace Platform::UI;
  using Platform::Runtime::Object;
  using Platform::Runtime::Value;
  type.Base<DependencyObject>().Attribute(ContentPropertyAttribute("Storyboard"));
  type.Property("Name", &VisualState::Name, &VisualState::Name);
  type.Property("Storyboard", &VisualState::Storyboard, &VisualState::Storyboard);
}

PLATFORM_TYPE(Platform::UI::VisualTransition) {
  using namespace Platform::UI;
  type.Base<DependencyObject>().Attribute(ContentPropertyAttribute("Storyboard"));
  type.Property("From", &VisualTransition::From, &VisualTransition::From);
  type.Property("To", &VisualTransition::To, &VisualTransition::To);
  type.Property("GeneratedDuration", &VisualTransition::GeneratedDuration, &VisualTransition::GeneratedDuration);
  type.Property("Storyboard", &VisualTransition::Storyboard, &VisualTransition::Storyboard);
}
