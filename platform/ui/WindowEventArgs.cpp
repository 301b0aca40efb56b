/*
 * Lets handlers of a close request mark it handled and hold up the answer with deferrals. The flag
 * and the count of pending deferrals live in a shared state behind a mutex.
 */
#include "platform/ui/WindowEventArgs.h"

namespace Platform::UI {

CloseRequestedEventArgs::CloseRequestedEventArgs() : state_(std::make_shared<State>()) {}

bool CloseRequestedEventArgs::Handled() const {
  std::lock_guard lock(state_->mutex);
  return state_->handled;
}

void CloseRequestedEventArgs::Handled(bool value) {
  std::lock_guard lock(state_->mutex);
  state_->handled = value;
}

std::shared_ptr<Deferral> CloseRequestedEventArgs::GetDeferral() {
  {
    std::lock_guard lock(state_->mutex);
    ++state_->pending;
  }
  // The deferral holds the state, not the arguments, so it can complete after they are gone.
  return std::make_shared<Deferral>([state = state_] { Release(state); });
}

// Takes one off the count itself, so it belongs after the handlers have had their chance to take
// deferrals.
Threading::Task<void> CloseRequestedEventArgs::WhenDeferralsCompleted() {
  auto task = state_->done.GetTask();
  Release(state_);
  return task;
}

void CloseRequestedEventArgs::Release(const std::shared_ptr<State>& state) {
  bool last;
  {
    std::lock_guard lock(state->mutex);
    last = --state->pending == 0;
  }
  // Completed outside the lock, so continuations do not run with the mutex held.
  if (last) state->done.TrySetResult();
}

}  // namespace Platform::UI
