#include "platform/threading/SynchronizationContext.h"

namespace Platform::Threading {

namespace {
thread_local std::shared_ptr<SynchronizationContext> t_current;
}

std::shared_ptr<SynchronizationContext> SynchronizationContext::Current() { return t_current; }

void SynchronizationContext::SetCurrent(std::shared_ptr<SynchronizationContext> context) {
  t_current = std::move(context);
}

}  // namespace Platform::Threading
