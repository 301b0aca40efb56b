#pragma once

#include <condition_variable>
#include <mutex>

namespace Lumiva::Testing {

// Lets a server handler hold its reply until the test says so. Open every gate a handler may
// wait on before the server stops: stopping waits for the handlers.
class Gate {
 public:
  void Open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    opened_.notify_all();
  }
  void Wait() {
    std::unique_lock lock(mutex_);
    opened_.wait(lock, [&] { return open_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable opened_;
  bool open_ = false;
};

}  // namespace Lumiva::Testing
