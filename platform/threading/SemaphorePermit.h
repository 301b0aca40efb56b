#pragma once

#include <memory>

#include "platform/threading/AsyncSemaphore.h"

namespace Platform::Threading {

// One permit of an AsyncSemaphore, given back when its holder goes, however the work it guards
// ends. Made once the wait for the permit has completed, or before, when the holder is sure to
// outlive that wait. A moved-from holder gives nothing back.
class SemaphorePermit {
 public:
  explicit SemaphorePermit(std::shared_ptr<AsyncSemaphore> gate) noexcept : gate_(std::move(gate)) {}
  ~SemaphorePermit();
  SemaphorePermit(SemaphorePermit&& other) noexcept = default;
  SemaphorePermit& operator=(SemaphorePermit&&) = delete;
  SemaphorePermit(const SemaphorePermit&) = delete;
  SemaphorePermit& operator=(const SemaphorePermit&) = delete;

 private:
  std::shared_ptr<AsyncSemaphore> gate_;
};

}  // namespace Platform::Threading
