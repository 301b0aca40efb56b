#pragma once

#include <cstddef>
#include <functional>

namespace Platform::Imaging {

// How many threads the codecs and the resampler split one image's work over, the calling thread
// included. Their results never depend on it. Process-wide.
class ImagingThreads {
 public:
  // At least 1.
  static unsigned Count();
  // 0 restores the default (the machine's cores, at most 8). Not while an image is being worked on.
  static void Count(unsigned threads);

  // Calls `task(i)` for every i below `tasks`, on the calling thread and up to Count() - 1 helpers,
  // in no fixed order, and returns when all are done. The first exception a task throws is
  // rethrown here; tasks not yet started then do not start.
  static void Run(std::size_t tasks, const std::function<void(std::size_t)>& task);
};

}  // namespace Platform::Imaging
