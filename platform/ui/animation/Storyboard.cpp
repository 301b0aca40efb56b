/*
 * Runs a set of double animations as one unit: Begin resolves each child's target and property,
 * writes the first frame and joins the thread's ticker, whose OnFrame calls move the values on.
 * Finish and Stop both leave the ticker and settle the values in the targets' animation layer.
 * bound_ carries the resolved targets from Begin to the later steps and outlives the run, so that
 * RemoveAnimatedValues can still clear them. run_ numbers the runs, which lets a posted Completed
 * see that it is out of date.
 */
#include "platform/ui/animation/Storyboard.h"

#include <algorithm>

#include "platform/runtime/Exceptions.h"
#include "platform/threading/Dispatcher.h"
#include "platform/ui/animation/AnimationTicker.h"
#include "platform/ui/core/ContentPropertyAttribute.h"
#include "platform/ui/animation/DoubleAnimation.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/markup/TargetProperty.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/markup/XamlMembers.h"

namespace Platform::UI {

PLATFORM_UI_ATTACHED_PROPERTY(Storyboard, std::string, TargetName, PropertyMetadata(std::string()))
PLATFORM_UI_ATTACHED_PROPERTY(Storyboard, std::string, TargetProperty, PropertyMetadata(std::string()))

Storyboard::Storyboard() = default;
Storyboard::~Storyboard() = default;

void Storyboard::SetTarget(Timeline& timeline, const std::shared_ptr<DependencyObject>& target) {
  timeline.target_ = target;
  // An expired weak pointer looks the same as one never set. The flag tells them apart, so
  // FindTarget reports a destroyed target instead of falling back to a name.
  timeline.hasTarget_ = target != nullptr;
}

std::shared_ptr<DependencyObject> Storyboard::GetTarget(const Timeline& timeline) { return timeline.target_.lock(); }

double Storyboard::AutomaticDuration() const {
  double end = 0;
  // The child that ends last decides: ends at 300 and 500 ms give 500, a child that repeats for
  // ever gives infinity, and no children give 0.
  for (const auto& child : children_) end = std::max(end, child->EndTime());
  return end;
}

std::shared_ptr<DependencyObject> Storyboard::FindTarget(const Timeline& child) const {
  // The child is asked before the storyboard, and on each of them an object before a name. A name
  // that is not found throws; it does not fall through to the storyboard's own target.
  for (const Timeline* timeline : {&child, static_cast<const Timeline*>(this)}) {
    if (timeline->hasTarget_) {
      auto target = timeline->target_.lock();
      if (!target) throw Runtime::InvalidOperationException("The target object of an animation no longer exists.");
      return target;
    }
    std::string name = GetTargetName(*timeline);
    if (name.empty()) continue;
    if (!names_)
      throw Runtime::InvalidOperationException("The target '" + name + "' cannot be found: the storyboard has no name scope.");
    // The cast makes a named object that is not a DependencyObject count as not found.
    auto found = std::dynamic_pointer_cast<DependencyObject>(names_->Find(name));
    if (!found) throw Runtime::InvalidOperationException("The target '" + name + "' of the storyboard was not found.");
    return found;
  }
  throw Runtime::InvalidOperationException("An animation of the storyboard has no target.");
}

// Works on a local list and leaves bound_ alone, so when it throws inside Begin an earlier run
// goes on undisturbed.
std::vector<Storyboard::Bound> Storyboard::ResolveTargets() const {
  std::vector<Bound> bound;
  for (const auto& child : children_) {
    auto animation = std::dynamic_pointer_cast<DoubleAnimation>(child);
    if (!animation) throw Runtime::NotSupportedException("A storyboard runs double animations only.");
    auto target = FindTarget(*animation);
    std::string path = GetTargetProperty(*animation);
    // The path is inherited separately from the target: a child may name its own target and still
    // take the storyboard's path.
    if (path.empty()) path = GetTargetProperty(*this);
    if (path.empty()) throw Runtime::InvalidOperationException("An animation of the storyboard has no target property.");
    auto resolved = TargetProperty::Resolve(target, path);
    if (resolved.Property->PropertyType() != typeid(double))
      throw Runtime::InvalidOperationException("The property path '" + path + "' does not name a property of type double.");
    // The resolved object is bound, since a path may lead to another object than the target. The
    // empty last value makes the first write count as a move.
    bound.push_back({animation, resolved.Object, resolved.Property, std::nullopt});
  }
  return bound;
}

void Storyboard::Begin() {
  VerifyAccess();
  auto ticker = AnimationTicker::ForCurrentThread();
  auto bound = ResolveTargets();
  ticker->Remove(*this);
  bound_ = std::move(bound);
  for (const auto& item : bound_)
    if (auto target = item.target.lock()) item.animation->Prepare(*target, *item.property);
  ++run_;
  state_ = ClockState::Active;
  start_ = ticker->Now();
  Apply(0);
  // Apply(0) may already have ended the run, for instance with a duration of zero, and a finished
  // storyboard must not join the ticker.
  if (state_ == ClockState::Active) ticker->Add(std::static_pointer_cast<Storyboard>(shared_from_this()), start_);
}

bool Storyboard::OnFrame(Threading::Milliseconds now) {
  if (state_ != ClockState::Active) return false;
  return Apply(static_cast<double>((now - start_).count()));
}

bool Storyboard::Apply(double elapsed) {
  auto position = PositionAt(elapsed);
  // Before the storyboard's own BeginTime nothing is written, but it stays active and on the
  // ticker.
  if (!position) return false;
  std::size_t alive = 0;
  bool moved = false;
  for (auto& item : bound_) {
    auto target = item.target.lock();
    if (!target) continue;
    ++alive;
    // Children get the storyboard's position, not the elapsed time, so its repeats and reversal
    // carry over to them. In a 500 ms storyboard that auto-reverses, 700 ms elapsed puts the
    // children at 300. A child before its BeginTime leaves its property alone.
    if (auto child = item.animation->PositionAt(position->time)) {
      double value = item.animation->ValueAt(*child);
      moved = moved || item.applied != value;
      item.applied = value;
      target->SetAnimatedValue(*item.property, value, item.animation->AnimationOwner());
    }
  }
  // Every target is gone: an endless run would otherwise keep the storyboard for ever.
  if (alive == 0 && !bound_.empty()) Stop();
  else if (position->ended) Finish();
  return moved;
}

void Storyboard::Finish() {
  if (auto ticker = AnimationTicker::ForCurrentThread()) ticker->Remove(*this);
  bool stop = FillBehavior() == UI::FillBehavior::Stop;
  state_ = stop ? ClockState::Stopped : ClockState::Filling;
  for (const auto& item : bound_) {
    auto target = item.target.lock();
    if (!target) continue;
    // Stop on the storyboard clears all the values; with HoldEnd each animation's own FillBehavior
    // decides for its property.
    if (stop || item.animation->FillBehavior() == UI::FillBehavior::Stop)
      target->ClearAnimatedValue(*item.property, item.animation->AnimationOwner());
    else
      target->HoldAnimatedValue(*item.property, item.animation->AnimationOwner());
  }
  auto self = std::static_pointer_cast<Storyboard>(shared_from_this());
  auto run = run_;
  // The captured self keeps the storyboard alive until the posted call has run.
  Threading::Dispatcher::ForCurrentThread()->Post(Threading::DispatcherPriority::Normal, [self, run] {
    // A Begin since then started another run, whose own Completed will come.
    if (self->run_ == run) self->Completed(self, Runtime::EventArgs{});
  });
}

void Storyboard::Stop() {
  VerifyAccess();
  if (state_ == ClockState::Stopped) return;
  // Read before state_ changes. Only an active run raises Stopped and advances run_; a filling one
  // has already finished and posted its Completed.
  bool wasActive = state_ == ClockState::Active;
  if (auto ticker = AnimationTicker::ForCurrentThread()) ticker->Remove(*this);
  state_ = ClockState::Stopped;
  for (const auto& item : bound_)
    if (auto target = item.target.lock()) target->HoldAnimatedValue(*item.property, item.animation->AnimationOwner());
  if (wasActive) {
    ++run_;
    Stopped(shared_from_this(), Runtime::EventArgs{});
  }
}

void Storyboard::RemoveAnimatedValues() {
  VerifyAccess();
  // Stopping comes first, because a storyboard still on the ticker would write the values again on
  // its next frame.
  if (state_ != ClockState::Stopped) Stop();
  for (const auto& item : bound_)
    if (auto target = item.target.lock()) target->ClearAnimatedValue(*item.property, item.animation->AnimationOwner());
  bound_.clear();
}

namespace {

// Markup finds these by name before it has asked the type for anything else.
const bool g_storyboardMembers = [] {
  Storyboard::TargetNameProperty();
  Storyboard::TargetPropertyProperty();
  XamlMembers::RegisterCollection(typeid(Storyboard), "Children",
                                  [](Platform::Runtime::Object& owner, const Platform::Runtime::Value& item) {
                                    // Any timeline is accepted here; ResolveTargets refuses those
                                    // that are not double animations when the storyboard begins.
                                    if (!item.Is<std::shared_ptr<Timeline>>())
                                      throw Platform::Runtime::InvalidCastException("The item is not a timeline.");
                                    dynamic_cast<Storyboard&>(owner).Children().push_back(item.As<std::shared_ptr<Timeline>>());
                                  });
  return true;
}();

}  // namespace

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::Storyboard) {
  using namespace Platform::UI;
  type.Base<Timeline>().Attribute(ContentPropertyAttribute("Children"));
}
