/*
 * Counts the live holders per thread, so nested ones keep dispatcher work held until the last of
 * them is destroyed.
 */
#include "platform/host/detail/HeldDispatcherWork.h"

namespace Platform::Host::detail {

namespace {

thread_local int t_heldDispatcherWork = 0;

}  // namespace

HeldDispatcherWork::HeldDispatcherWork() { ++t_heldDispatcherWork; }

HeldDispatcherWork::~HeldDispatcherWork() { --t_heldDispatcherWork; }

bool HeldDispatcherWork::OnThisThread() noexcept { return t_heldDispatcherWork > 0; }

}  // namespace Platform::Host::detail
