#pragma once

#include <cstdint>
#include <functional>

namespace Platform::Graphics {

// The small pool of threads that pixel kernels split their rows over. Kernels compute each row
// from their inputs alone, so results never depend on the count. Process-wide.
class RenderThreads {
 public:
  // Threads that work on one kernel, the calling thread included; at least 1.
  static unsigned Count();
  // 0 restores the default (the machine's cores, at most 8). Not while a kernel runs.
  static void Count(unsigned threads);

  // Calls `body(begin, end)` over consecutive slices of [begin, end) of at least `grain` items,
  // on the pool and on the calling thread, and returns when all are done. A call made from inside
  // a body runs serially. The first exception a body throws is rethrown here.
  static void For(std::int32_t begin, std::int32_t end, std::int32_t grain,
                  const std::function<void(std::int32_t, std::int32_t)>& body);
};

}  // namespace Platform::Graphics
