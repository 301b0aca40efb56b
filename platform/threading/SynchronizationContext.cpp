#include "platform/threading/SynchronizationContext.h"

namespace Platform::Threading {

namespace {
// A dispatcher held by a static is destroyed after the main thread's thread-local objects: once
// the slot is gone the thread has no context, and nothing touches the slot again.
thread_local bool t_contextSlotGone = false;
struct ContextSlot {
  std::shared_ptr<SynchronizationContext> context;
  ~ContextSlot() { t_contextSlotGone = true; }
};
thread_local ContextSlot t_current;
}  // namespace

std::shared_ptr<SynchronizationContext> SynchronizationContext::Current() {
  return t_contextSlotGone ? nullptr : t_current.context;
}

void SynchronizationContext::SetCurrent(std::shared_ptr<SynchronizationContext> context) {
  if (!t_contextSlotGone) t_current.context = std::move(context);
}

}  // namespace Platform::Threading
