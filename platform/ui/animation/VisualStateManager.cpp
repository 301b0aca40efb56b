/*
 * Keeps an element's visual state groups in an attached property and finds states by name through
 * it. Markup and code both add groups with AddVisualStateGroup, which creates the list on first
 * use and attaches the group to its element. GoToState searches the control and then its first
 * visual child, and hands the match to its group, which does the switching. The list is held by
 * pointer, so later groups are appended without setting the property again.
 */
#include "platform/ui/animation/VisualStateManager.h"

#include "platform/runtime/Exceptions.h"
#include "platform/ui/core/FrameworkElement.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/animation/VisualStateGroup.h"
#include "platform/ui/markup/XamlMembers.h"

namespace Platform::UI {

namespace {

class VisualStateGroupList : public Runtime::Object {
 public:
  std::vector<std::shared_ptr<VisualStateGroup>> groups;
};

// The property is registered on the first call and the same reference is returned from then on.
const DependencyProperty& GroupsProperty() {
  static const auto& property = DependencyProperty::RegisterAttached<std::shared_ptr<Runtime::Object>>(
      "VisualStateGroupList", typeid(VisualStateManager));
  return property;
}

// Null when nothing was added or the stored object is not a group list. The pointer leads into the
// list object, so it lasts only as long as the element's property keeps that list.
const std::vector<std::shared_ptr<VisualStateGroup>>* GroupsOf(const FrameworkElement& element) {
  auto value = element.GetValue(GroupsProperty());
  auto list = value.Is<std::shared_ptr<Runtime::Object>>()
                  ? std::dynamic_pointer_cast<VisualStateGroupList>(value.As<std::shared_ptr<Runtime::Object>>())
                  : nullptr;
  return list ? &list->groups : nullptr;
}

}  // namespace

const std::vector<std::shared_ptr<VisualStateGroup>>& VisualStateManager::GetVisualStateGroups(const FrameworkElement& element) {
  // One shared empty vector serves the elements without groups, so callers can loop without a null
  // check.
  static const std::vector<std::shared_ptr<VisualStateGroup>> none;
  const auto* groups = GroupsOf(element);
  return groups ? *groups : none;
}

void VisualStateManager::AddVisualStateGroup(FrameworkElement& element, std::shared_ptr<VisualStateGroup> group) {
  if (!group) throw Runtime::ArgumentNullException("group");
  auto value = element.GetValue(GroupsProperty());
  auto list = value.Is<std::shared_ptr<Runtime::Object>>()
                  ? std::dynamic_pointer_cast<VisualStateGroupList>(value.As<std::shared_ptr<Runtime::Object>>())
                  : nullptr;
  if (!list) {
    list = std::make_shared<VisualStateGroupList>();
    // The upcast matches the type the property was registered with, which is also the one the
    // lookups test for.
    element.SetValue(GroupsProperty(), Runtime::Value(std::static_pointer_cast<Runtime::Object>(list)));
  }
  list->groups.push_back(group);
  // The element must already be owned by a shared_ptr here, so its own constructor cannot add
  // groups.
  group->Attach(std::static_pointer_cast<FrameworkElement>(element.shared_from_this()));
}

bool VisualStateManager::GoToState(const std::shared_ptr<FrameworkElement>& control, std::string_view stateName,
                                   bool /*useTransitions*/) {
  if (!control) throw Runtime::ArgumentNullException("control");
  // The order decides between equal names: if the control and its root both have a state of the
  // name asked for, only the control's group changes.
  std::vector<const FrameworkElement*> holders{control.get()};
  if (control->VisualChildrenCount() > 0)
    if (auto* root = dynamic_cast<const FrameworkElement*>(control->VisualChild(0).get())) holders.push_back(root);
  for (const auto* holder : holders)
    for (const auto& group : GetVisualStateGroups(*holder))
      for (const auto& state : group->States())
        if (state->Name() == stateName) {
          // True tells that the name was found, not that the state now shows, since a state with
          // an active trigger goes first. An error from the setters passes through to the caller.
          group->GoToState(state);
          return true;
        }
  return false;
}

namespace {

// Markup finds these by name before it has asked the type for anything else.
const bool g_visualStateManagerMembers = [] {
  XamlMembers::RegisterCollection(typeid(VisualStateManager), "VisualStateGroups",
                                  [](Platform::Runtime::Object& owner, const Platform::Runtime::Value& item) {
                                    // The collection is registered under the manager's type, but
                                    // the owner passed in is the element that carries the groups.
                                    auto* element = dynamic_cast<FrameworkElement*>(&owner);
                                    if (!element)
                                      throw Platform::Runtime::InvalidOperationException("Visual state groups belong to an element.");
                                    if (!item.Is<std::shared_ptr<VisualStateGroup>>())
                                      throw Platform::Runtime::InvalidCastException("The item is not a VisualStateGroup.");
                                    VisualStateManager::AddVisualStateGroup(*element, item.As<std::shared_ptr<VisualStateGroup>>());
                                  });
  return true;
}();

}  // namespace

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::VisualStateManager) {
  using namespace Platform::UI;
}
