#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/core/DependencyObject.h"
#include "platform/ui/markup/Setter.h"
#include "platform/ui/animation/StateTriggerBase.h"
#include "platform/ui/animation/Storyboard.h"

namespace Platform::UI {

// One named state of a visual state group: setters ("element.Property" = value) and a storyboard
// that apply while the state does, and the triggers that make it apply.
class VisualState : public DependencyObject {
 public:
  VisualState();

  const std::string& Name() const noexcept { return name_; }
  void Name(std::string value) { name_ = std::move(value); }
  std::shared_ptr<UI::Storyboard> Storyboard() const { return storyboard_; }
  void Storyboard(std::shared_ptr<UI::Storyboard> value) { storyboard_ = std::move(value); }
  std::vector<std::shared_ptr<Setter>>& Setters() noexcept { return setters_; }
  std::vector<std::shared_ptr<StateTriggerBase>>& StateTriggers() noexcept { return triggers_; }

  // Identifies the setters' values in the animation layer.
  std::uint64_t SetterOwner() const noexcept { return setterOwner_; }

 private:
  std::string name_;
  std::shared_ptr<UI::Storyboard> storyboard_;
  std::vector<std::shared_ptr<Setter>> setters_;
  std::vector<std::shared_ptr<StateTriggerBase>> triggers_;
  std::uint64_t setterOwner_;
};

// A transition between two states of a group. Markup may declare them; states change without
// animating the transition.
class VisualTransition : public DependencyObject {
 public:
  const std::string& From() const noexcept { return from_; }
  void From(std::string value) { from_ = std::move(value); }
  const std::string& To() const noexcept { return to_; }
  void To(std::string value) { to_ = std::move(value); }
  UI::Duration GeneratedDuration() const noexcept { return generated_; }
  void GeneratedDuration(UI::Duration value) { generated_ = value; }
  std::shared_ptr<UI::Storyboard> Storyboard() const { return storyboard_; }
  void Storyboard(std::shared_ptr<UI::Storyboard> value) { storyboard_ = std::move(value); }

 private:
  std::string from_;
  std::string to_;
  UI::Duration generated_;
  std::shared_ptr<UI::Storyboard> storyboard_;
};

}  // namespace Platform::UI
