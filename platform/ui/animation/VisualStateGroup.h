#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Event.h"
#include "platform/ui/core/NameScope.h"
#include "platform/ui/animation/VisualState.h"

namespace Platform::UI {

class FrameworkElement;

// States of which one at a time applies. A state whose trigger is active applies (the first
// declared when several are); while none is, the state last asked for with GoToState does.
// Entering a state writes its setters into the animation layer and begins its storyboard; leaving
// it stops the storyboard and takes back both, so the values below show again.
class VisualStateGroup : public DependencyObject, public INameScopeUser {
 public:
  VisualStateGroup();
  ~VisualStateGroup() override;

  const std::string& Name() const noexcept { return name_; }
  void Name(std::string value) { name_ = std::move(value); }
  const std::vector<std::shared_ptr<VisualState>>& States() const noexcept { return states_; }
  void AddState(std::shared_ptr<VisualState> state);
  std::vector<std::shared_ptr<VisualTransition>>& Transitions() noexcept { return transitions_; }
  std::shared_ptr<VisualState> CurrentState() const { return current_; }

  void UseNameScope(std::shared_ptr<UI::NameScope> scope) override { names_ = std::move(scope); }

  // For the visual state manager: the element whose groups these are.
  void Attach(const std::shared_ptr<FrameworkElement>& owner);
  // The state's setters fail with an error naming what they cannot find, before anything changes.
  void GoToState(const std::shared_ptr<VisualState>& state);
  // For triggers.
  void OnTriggerChanged();

 private:
  struct Applied {
    std::weak_ptr<DependencyObject> target;
    const DependencyProperty* property;
  };

  void Evaluate();
  void Show(const std::shared_ptr<VisualState>& state);
  std::vector<std::pair<std::shared_ptr<DependencyObject>, std::pair<const DependencyProperty*, Runtime::Value>>>
  ResolveSetters(const VisualState& state) const;
  std::shared_ptr<DependencyObject> FindElement(const std::string& name) const;
  void ShareDataContext();

  std::string name_;
  std::vector<std::shared_ptr<VisualState>> states_;
  std::vector<std::shared_ptr<VisualTransition>> transitions_;
  std::shared_ptr<UI::NameScope> names_;
  std::weak_ptr<FrameworkElement> owner_;
  Runtime::EventToken loadedToken_;
  Runtime::EventToken contextToken_;
  std::shared_ptr<VisualState> requested_;
  std::shared_ptr<VisualState> current_;
  std::vector<Applied> applied_;
};

}  // namespace Platform::UI
