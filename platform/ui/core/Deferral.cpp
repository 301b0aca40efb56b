/*
 * Lets an operation wait for the deferrals taken from it. The collector counts pending work in
 * shared state; completing a deferral and calling WhenCompleted each release one count, and the
 * release that reaches zero completes the task.
 */
#include "platform/ui/core/Deferral.h"

namespace Platform::UI {

void Deferral::Complete() {
  std::function<void()> onCompleted;
  {
    std::lock_guard lock(mutex_);
    // Taking the callback out under the lock makes a second Complete find nothing, so one deferral
    // releases its count once. It is then called outside the lock.
    onCompleted.swap(onCompleted_);
  }
  if (onCompleted) onCompleted();
}

DeferralCollector::DeferralCollector() : state_(std::make_shared<State>()) {}

std::shared_ptr<Deferral> DeferralCollector::GetDeferral() {
  {
    std::lock_guard lock(state_->mutex);
    ++state_->pending;
  }
  // The callback holds the shared state, so a deferral may outlive its collector.
  return std::make_shared<Deferral>([state = state_] { Release(state); });
}

Threading::Task<void> DeferralCollector::WhenCompleted() {
  auto task = state_->done.GetTask();
  Release(state_);
  return task;
}

void DeferralCollector::Release(const std::shared_ptr<State>& state) {
  bool last;
  {
    std::lock_guard lock(state->mutex);
    last = --state->pending == 0;
  }
  if (last) state->done.TrySetResult();
}

}  // namespace Platform::UI
