#pragma once

#include <cstdint>

#include "platform/threading/Task.h"

namespace Lumiva::Operation {

enum class OperationQueueStatus : std::int32_t {
  Waiting = 0,  // nothing runs; waiting entries do not count
  Runing = 1,
  Stopped = 2,
  Paused = 3,
};

// The control surface shared by the plain and the keyed operation queue.
class IOperationQueue {
 public:
  virtual ~IOperationQueue() = default;
  virtual OperationQueueStatus Status() const = 0;
  virtual Platform::Threading::Task<void> TerminateAsync() = 0;
  virtual void Start() = 0;
  virtual Platform::Threading::Task<void> PauseAsync(bool cancelRuningTasks) = 0;
};

}  // namespace Lumiva::Operation
