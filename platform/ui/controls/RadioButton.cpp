/*
 * Makes checking one button uncheck the others of its group. Named groups live in a registry that
 * OnPropertyChanged keeps in step with GroupName, while unnamed buttons are looked up among their
 * siblings at the moment of checking. UncheckOthers gathers the others first and changes them
 * afterwards. It sets them to false, which does not start another round. The registry holds weak
 * pointers, so it keeps no button alive.
 */
#include "platform/ui/controls/RadioButton.h"

#include <map>
#include <vector>

#include "platform/runtime/GlobalSlot.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/core/VisualTreeHelper.h"

namespace Platform::UI {

namespace {
// Buttons by group name. Buttons live on the user-interface thread of their tree, but trees of
// other windows may check buttons of the same name, so the registry is behind the slot's lock.
using Groups = std::map<std::string, std::vector<std::weak_ptr<RadioButton>>, std::less<>>;
// The map behind the pointer is shared by all threads, so each read or change of it runs inside
// With.
Runtime::GlobalSlot<std::shared_ptr<Groups>> g_groups;

std::shared_ptr<Groups> TheGroups() {
  return g_groups.GetOrMake([] { return std::make_shared<Groups>(); });
}

void Leave(const std::string& name, const RadioButton* button) {
  if (name.empty()) return;
  auto groups = TheGroups();
  g_groups.With([&](auto&) {
    auto found = groups->find(name);
    if (found == groups->end()) return;
    // Expired entries go along with the button's own. The destructor depends on this, because by
    // then the button's weak pointer can no longer be locked.
    std::erase_if(found->second, [&](const auto& weak) {
      auto other = weak.lock();
      return !other || other.get() == button;
    });
    // Names no longer in use are dropped, so the map does not grow with each name ever set.
    if (found->second.empty()) groups->erase(found);
  });
}
}  // namespace

PLATFORM_UI_PROPERTY(RadioButton, std::string, GroupName, PropertyMetadata(std::string()))

RadioButton::RadioButton() = default;

RadioButton::~RadioButton() { Leave(GroupName(), this); }

void RadioButton::OnToggle() { IsChecked(true); }

void RadioButton::OnPropertyChanged(const DependencyPropertyChangedEventArgs& args) {
  ToggleButton::OnPropertyChanged(args);
  if (&args.Property() == &GroupNameProperty()) {
    // The old group is left before the new one is joined, so a button is in one named group at
    // most.
    Leave(args.OldValue().As<std::string>(), this);
    auto name = args.NewValue().As<std::string>();
    if (!name.empty()) {
      auto groups = TheGroups();
      auto self = std::static_pointer_cast<RadioButton>(shared_from_this());
      g_groups.With([&](auto&) { (*groups)[name].push_back(self); });
    }
  } else if (&args.Property() == &IsCheckedProperty() && args.NewValue().As<std::optional<bool>>() == true) {
    // With A checked, checking B arrives here and sets A to false; A's own change then fails the
    // test above and the chain ends.
    UncheckOthers();
  }
}

void RadioButton::UncheckOthers() {
  // Strong pointers keep the gathered buttons alive while the handlers of the others run.
  std::vector<std::shared_ptr<RadioButton>> others;
  auto name = GroupName();
  if (name.empty()) {
    if (auto parent = VisualTreeHelper::GetParent(*this)) {
      for (std::size_t i = 0; i < VisualTreeHelper::GetChildrenCount(*parent); ++i) {
        auto sibling = std::dynamic_pointer_cast<RadioButton>(VisualTreeHelper::GetChild(*parent, i));
        // A sibling with a group name belongs to that group and is left alone. A button without a
        // parent finds no others.
        if (sibling && sibling.get() != this && sibling->GroupName().empty()) others.push_back(sibling);
      }
    }
  } else {
    auto groups = TheGroups();
    g_groups.With([&](auto&) {
      if (auto found = groups->find(name); found != groups->end())
        for (const auto& weak : found->second)
          if (auto other = weak.lock(); other && other.get() != this) others.push_back(other);
    });
  }
  // Unchecked outside the lock: their handlers may check other buttons.
  for (const auto& other : others)
    if (other->IsChecked() != false) other->IsChecked(false);
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::RadioButton) {
  using namespace Platform::UI;
  using R = RadioButton;
  type.Base<ToggleButton>();
  RegisterProperty(type, R::GroupNameProperty(), &R::GroupName, &R::GroupName);
}
