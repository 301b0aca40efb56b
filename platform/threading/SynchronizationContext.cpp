#include "platform/threading/SynchronizationContext.h"

namespace Platform::Threading {

namespace {
// A dispatcher held by a static is destroyed after the main thread's thread-local objects: once
// the slot is gone the thread has no context, and nothing touches the slot again.
thread_local bool t_slotGone = false;
struct CurrentSlot {
  std::shared_ptr<SynchronizationContext> context;
  ~CurrentSlot() { t_slotGone = true; }
};
thread_local CurrentSlot t_current;
}  // namespace

std::shared_ptr<SynchronizationContext> SynchronizationContext::Current() {
  return t_slotGone ? nullptr : t_current.context;
}

void SynchronizationContext::SetCurrent(std::shared_ptr<SynchronizationContext> context) {
  if (!t_slotGone) t_current.context = std::move(context);
}

}  // namespace Platform::Threading
