#pragma once

#include <condition_variable>
#include <mutex>

namespace Lumiva::Testing {

// Lets a server handler hold its reply until the test says so. Open every gate a handler may
// wait on before the server stops: stopping waits for the handlers.
class Gate {
 public:
  Gate() = default;
  Gate(const Gate&) = delete;
  Gate& operator=(const Gate&) = delete;
  // A handler woken by Open may not have left Wait yet when the test's gate goes out of scope (the
  // client gave up without waiting for the reply): the gate opens and waits for it.
  ~Gate() {
    std::unique_lock lock(mutex_);
    open_ = true;
    opened_.notify_all();
    left_.wait(lock, [&] { return waiting_ == 0; });
  }

  void Open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    opened_.notify_all();
  }
  void Wait() {
    std::unique_lock lock(mutex_);
    ++waiting_;
    opened_.wait(lock, [&] { return open_; });
    if (--waiting_ == 0) left_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable opened_;
  std::condition_variable left_;
  bool open_ = false;
  int waiting_ = 0;
};

}  // namespace Lumiva::Testing
