/*
 * Decides which state of a group applies to its owner element and swaps the old state's values for
 * the new one's. Evaluate takes the first state with an active trigger, or else the state last
 * requested through GoToState; both methods make the change through Show. AddState links triggers
 * to the group, and Attach ties the group to the element whose data context the triggers share.
 * The links back to the group and to the owner are weak, so they keep neither alive.
 */
#include "platform/ui/animation/VisualStateGroup.h"

#include <algorithm>

#include "platform/runtime/DiagnosticTrace.h"
#include "platform/runtime/Exceptions.h"
#include "platform/ui/core/ContentPropertyAttribute.h"
#include "platform/ui/core/FrameworkElement.h"
#include "platform/ui/core/RoutedEventArgs.h"
#include "platform/ui/markup/TargetProperty.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/markup/XamlMembers.h"
#include "platform/ui/markup/XamlValueConverters.h"

namespace Platform::UI {

VisualStateGroup::VisualStateGroup() = default;

VisualStateGroup::~VisualStateGroup() {
  // Without Attach, or once the element is gone, there are no handlers to take back.
  if (auto owner = owner_.lock()) {
    owner->Loaded.remove(loadedToken_);
    owner->DataContextChanged.remove(contextToken_);
  }
}

void VisualStateGroup::AddState(std::shared_ptr<VisualState> state) {
  if (!state) throw Runtime::ArgumentNullException("state");
  // shared_from_this needs a group that a shared_ptr already owns, so states cannot be added from
  // a constructor.
  auto self = std::static_pointer_cast<VisualStateGroup>(shared_from_this());
  for (const auto& trigger : state->StateTriggers()) trigger->group_ = self;
  states_.push_back(std::move(state));
  // A state added after Attach has missed the sharing done there.
  if (!owner_.expired()) ShareDataContext();
}

void VisualStateGroup::Attach(const std::shared_ptr<FrameworkElement>& owner) {
  owner_ = owner;
  // The handlers hold the group weakly, so the element's events do not prolong its life.
  std::weak_ptr<VisualStateGroup> weak = std::static_pointer_cast<VisualStateGroup>(shared_from_this());
  // Triggers follow the element's data context, and their states apply once it is shown.
  contextToken_ = owner->DataContextChanged.add([weak](const auto&, const auto&) {
    if (auto self = weak.lock()) self->ShareDataContext();
  });
  loadedToken_ = owner->Loaded.add([weak](const auto&, const auto&) {
    if (auto self = weak.lock()) self->Evaluate();
  });
  ShareDataContext();
  // An element that is already loaded may have raised Loaded before the handler was added, so the
  // states are evaluated at once.
  if (owner->IsLoaded()) Evaluate();
}

void VisualStateGroup::ShareDataContext() {
  auto owner = owner_.lock();
  if (!owner) return;
  auto context = owner->DataContext();
  for (const auto& state : states_)
    for (const auto& trigger : state->StateTriggers()) trigger->DataContext(context);
}

void VisualStateGroup::OnTriggerChanged() {
  auto owner = owner_.lock();
  // Changes before loading can be skipped, because the Loaded handler evaluates all the triggers
  // then.
  if (owner && owner->IsLoaded()) Evaluate();
}

void VisualStateGroup::Evaluate() {
  // The requested state is the fallback. If the second and third states both have active triggers,
  // the second wins by order; with no active trigger and no request, target is null and Show
  // leaves no state applied.
  std::shared_ptr<VisualState> target = requested_;
  for (const auto& state : states_) {
    bool active = std::any_of(state->StateTriggers().begin(), state->StateTriggers().end(),
                              [](const auto& trigger) { return trigger->IsActive(); });
    if (active) {
      target = state;
      break;
    }
  }
  // A trigger's change comes from a binding or a size change, which cannot take an error back.
  try {
    Show(target);
  } catch (const std::exception& error) {
    Runtime::DiagnosticTrace::Write(std::string("Visual state '") + (target ? target->Name() : "") +
                                    "' could not be applied: " + error.what());
  }
}

void VisualStateGroup::GoToState(const std::shared_ptr<VisualState>& state) {
  for (const auto& candidate : states_)
    for (const auto& trigger : candidate->StateTriggers())
      if (trigger->IsActive()) {
        // An active trigger outranks the request, which is only remembered until an Evaluate finds
        // no trigger active.
        requested_ = state;
        return;
      }
  // Show runs first, so when it throws, the earlier request stands and the caller gets the error,
  // unlike in Evaluate.
  Show(state);
  requested_ = state;
}

std::shared_ptr<DependencyObject> VisualStateGroup::FindElement(const std::string& name) const {
  std::shared_ptr<DependencyObject> found;
  // The group's name scope is searched first, then the owner element's names.
  if (names_) found = std::dynamic_pointer_cast<DependencyObject>(names_->Find(name));
  if (!found)
    if (auto owner = owner_.lock()) found = owner->FindName(name);
  return found;
}

std::vector<std::pair<std::shared_ptr<DependencyObject>, std::pair<const DependencyProperty*, Runtime::Value>>>
VisualStateGroup::ResolveSetters(const VisualState& state) const {
  std::vector<std::pair<std::shared_ptr<DependencyObject>, std::pair<const DependencyProperty*, Runtime::Value>>> resolved;
  // Setters() has no const overload; the loop only reads the list.
  for (const auto& setter : const_cast<VisualState&>(state).Setters()) {
    const std::string& target = setter->Target();
    // The first dot splits the target: "panel.Width" gives the element "panel" and the path
    // "Width". Any further dots stay in the path for TargetProperty to resolve.
    auto dot = target.find('.');
    if (target.empty() || dot == std::string::npos || dot == 0)
      throw Runtime::InvalidOperationException("The setter target '" + target + "' of the visual state '" +
                                               state.Name() + "' is not of the form element.Property.");
    std::string name = target.substr(0, dot);
    auto element = FindElement(name);
    if (!element)
      throw Runtime::InvalidOperationException("The setter target '" + name + "' of the visual state '" + state.Name() +
                                               "' was not found.");
    auto property = TargetProperty::Resolve(element, std::string_view(target).substr(dot + 1));
    Runtime::Value value = setter->Value();
    // Markup text is converted to the property's type in any case; another value is coerced only
    // if the property does not accept it as it is.
    if (setter->ValueIsMarkupText()) {
      auto converted = XamlValueConverters::FromText(value.As<std::string>(), property.Property->PropertyType());
      if (!converted)
        throw Runtime::InvalidOperationException("The setter for '" + target + "' cannot be set from text.");
      value = std::move(*converted);
    } else if (!property.Property->IsValidValue(value)) {
      auto coerced = XamlValueConverters::Coerce(value, property.Property->PropertyType());
      if (!coerced) throw Runtime::InvalidOperationException("The setter's value does not suit '" + target + "'.");
      value = std::move(*coerced);
    }
    resolved.push_back({property.Object, {property.Property, std::move(value)}});
  }
  return resolved;
}

void VisualStateGroup::Show(const std::shared_ptr<VisualState>& state) {
  // Re-evaluating to the same state must not restart its storyboard or write its setters again.
  if (state == current_) return;
  // Everything that can fail is checked before anything changes.
  decltype(ResolveSetters(*state)) setters;
  if (state) setters = ResolveSetters(*state);
  auto storyboard = state ? state->Storyboard() : nullptr;
  if (storyboard) {
    // A scope the storyboard already has is kept; the group's scope only fills the gap.
    if (!storyboard->NameScope() && names_) storyboard->UseNameScope(names_);
    // Begin throws when a target cannot be resolved, so it runs while the old state is still fully
    // in place.
    storyboard->Begin();
  }
  if (current_) {
    // A storyboard shared by both states has just been started again, and removing its values
    // would undo that.
    if (auto old = current_->Storyboard(); old && old != storyboard) old->RemoveAnimatedValues();
    // The values were written under the old state's owner number, so they are cleared before
    // current_ moves on.
    for (const auto& applied : applied_)
      if (auto target = applied.target.lock()) target->ClearAnimatedValue(*applied.property, current_->SetterOwner());
    applied_.clear();
  }
  current_ = state;
  if (!state) return;
  for (auto& [target, assignment] : setters) {
    target->SetAnimatedValue(*assignment.first, std::move(assignment.second), state->SetterOwner());
    // A setter's value stands until the application sets its own.
    target->HoldAnimatedValue(*assignment.first, state->SetterOwner());
    // Remembered so that the next change of state can clear this value.
    applied_.push_back({target, assignment.first});
  }
}

namespace {

// Markup finds these by name before it has asked the type for anything else.
const bool g_visualStateGroupMembers = [] {
  XamlMembers::RegisterCollection(typeid(VisualStateGroup), "States", [](Runtime::Object& owner, const Runtime::Value& item) {
    if (!item.Is<std::shared_ptr<VisualState>>()) throw Platform::Runtime::InvalidCastException("The item is not a VisualState.");
    // AddState, not a plain append, because the triggers must also learn their group and receive
    // the data context.
    dynamic_cast<VisualStateGroup&>(owner).AddState(item.As<std::shared_ptr<VisualState>>());
  });
  XamlMembers::RegisterCollection(typeid(VisualStateGroup), "Transitions", [](Runtime::Object& owner, const Runtime::Value& item) {
    if (!item.Is<std::shared_ptr<VisualTransition>>())
      throw Platform::Runtime::InvalidCastException("The item is not a VisualTransition.");
    dynamic_cast<VisualStateGroup&>(owner).Transitions().push_back(item.As<std::shared_ptr<VisualTransition>>());
  });
  return true;
}();

}  // namespace

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::VisualStateGroup) {
  using namespace Platform::UI;
  using Platform::Runtime::Object;
  using Platform::Runtime::Value;
  // States is the content property, so visual states nested directly in the group's element reach
  // the callback above.
  type.Base<DependencyObject>().Attribute(ContentPropertyAttribute("States"));
  type.Property("Name", &VisualStateGroup::Name, &VisualStateGroup::Name);
}
