/*
 * Hands out process-wide ids from 1, leaving 0 for handlers without one.
 */
#include "foundation/WeakEvent.h"

#include <atomic>

namespace Lumiva::detail {

std::int64_t NextWeakEventId() noexcept {
  static std::atomic<std::int64_t> next{0};
  return ++next;
}

}  // namespace Lumiva::detail
