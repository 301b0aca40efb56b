#include "bench/support/CountedAllocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::size_t> g_processAllocations{0};
thread_local std::size_t g_threadAllocations = 0;
}  // namespace

void* operator new(std::size_t size) {
  g_processAllocations.fetch_add(1, std::memory_order_relaxed);
  ++g_threadAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// GCC pairs the inlined free with the replaced new above and warns of a mismatch that is none.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace Lumiva::Bench {

std::size_t AllocationsInProcess() noexcept { return g_processAllocations.load(std::memory_order_relaxed); }
std::size_t AllocationsOnThisThread() noexcept { return g_threadAllocations; }

}  // namespace Lumiva::Bench
