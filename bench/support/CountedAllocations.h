#pragma once

#include <cstddef>

namespace Lumiva::Bench {

// Heap allocations made through operator new since the program started, to show that a piece of
// work makes none: by every thread, and by the calling thread alone (the engine's and the pool's
// threads allocate meanwhile). Counted only in programs that list CountedAllocations.cpp among
// their sources, which replaces operator new and delete.
std::size_t AllocationsInProcess() noexcept;
std::size_t AllocationsOnThisThread() noexcept;

}  // namespace Lumiva::Bench
