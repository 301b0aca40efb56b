/*
 * Takes the callback out under the lock, then runs it unlocked, so the callback may itself use
 * this deferral.
 */
#include "platform/ui/Deferral.h"

namespace Platform::UI {

void Deferral::Complete() {
  std::function<void()> onCompleted;
  {
    std::lock_guard lock(mutex_);
    onCompleted.swap(onCompleted_);
  }
  if (onCompleted) onCompleted();
}

}  // namespace Platform::UI
