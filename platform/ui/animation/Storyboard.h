#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/threading/Clock.h"
#include "platform/ui/core/NameScope.h"
#include "platform/ui/animation/Timeline.h"

namespace Platform::UI {

class DoubleAnimation;

// Runs its child animations together on the dispatcher's clock (see AnimationTicker). Their values
// go to the animation layer of their targets' property stores: while the storyboard is active they
// hide local values; Stop leaves each property at the value it reached and a finished storyboard
// holds its end values (FillBehavior HoldEnd), and either kind of held value gives way to the next
// local value or animation of that property. Completed is raised by the dispatcher after the last
// frame, never inside Begin. Create storyboards with std::make_shared, on the dispatcher's thread.
class Storyboard : public Timeline, public INameScopeUser {
 public:
  Storyboard();
  ~Storyboard() override;

  std::vector<std::shared_ptr<Timeline>>& Children() noexcept { return children_; }

  // Resolves every child's target and property first: a missing target, an unknown target name
  // or a path that leads to no double property fails with an invalid-operation error naming it,
  // and nothing changes. Then (again, when active) starts from the beginning and writes the first
  // frame's values.
  void Begin();
  // Ends the run where it is: the values stay, no Completed follows.
  void Stop();
  ClockState GetCurrentState() const noexcept { return state_; }
  // Takes back every value this storyboard has written (a visual state being left).
  void RemoveAnimatedValues();

  // Raised when Stop ends an active run, so that whoever waits for Completed hears of it.
  CompletedEvent Stopped;

  // The names TargetName refers to; markup gives a storyboard the scope of its file.
  void UseNameScope(std::shared_ptr<UI::NameScope> scope) override { names_ = std::move(scope); }
  const std::shared_ptr<UI::NameScope>& NameScope() const noexcept { return names_; }

  // Targets, on a child or on the storyboard itself (for all of its children). An object given
  // with SetTarget wins over a name; the object is referred to weakly.
  static void SetTarget(Timeline& timeline, const std::shared_ptr<DependencyObject>& target);
  static std::shared_ptr<DependencyObject> GetTarget(const Timeline& timeline);
  static const DependencyProperty& TargetNameProperty();
  static std::string GetTargetName(const DependencyObject& timeline);
  static void SetTargetName(DependencyObject& timeline, std::string name);
  static const DependencyProperty& TargetPropertyProperty();
  static std::string GetTargetProperty(const DependencyObject& timeline);
  static void SetTargetProperty(DependencyObject& timeline, std::string path);

  // For the ticker; true when the frame moved a value the storyboard animates.
  bool OnFrame(Threading::Milliseconds now);

 protected:
  double AutomaticDuration() const override;

 private:
  struct Bound {
    std::shared_ptr<DoubleAnimation> animation;
    std::weak_ptr<DependencyObject> target;
    const DependencyProperty* property;
    std::optional<double> applied;  // the value written last
  };

  std::vector<Bound> ResolveTargets() const;
  std::shared_ptr<DependencyObject> FindTarget(const Timeline& child) const;
  // True when a value moved.
  bool Apply(double elapsed);
  void Finish();

  std::vector<std::shared_ptr<Timeline>> children_;
  std::shared_ptr<UI::NameScope> names_;
  std::vector<Bound> bound_;
  ClockState state_ = ClockState::Stopped;
  Threading::Milliseconds start_{0};
  std::uint64_t run_ = 0;
};

}  // namespace Platform::UI
