#pragma once

// The bytes of a reply on their way from the I/O thread to a reader. Internal to the HTTP client.

#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "platform/threading/Task.h"

namespace Platform::Net::detail {

class ResponseBody {
 public:
  // I/O side. With `mayRefuse`, data is refused (false) while too much waits unread: the transfer
  // then pauses until the reader catches up and `resume` is called.
  bool Push(const char* data, std::size_t size, bool mayRefuse);
  void Finish(std::exception_ptr error);
  void SetControls(std::function<void()> resume, std::function<void()> abandon);

  // Reader side: the number of bytes copied, 0 at the end, none while waiting; `error` is set
  // instead when the body ended with a failure.
  std::optional<std::size_t> TryRead(char* buffer, std::size_t size, std::exception_ptr& error);
  // Completes when data or the end arrives, or Wake is called.
  Threading::Task<void> WaitForData();
  void Wake();
  // The reader has gone; an unfinished transfer is stopped.
  void Abandon();

 private:
  static constexpr std::size_t kHighWater = 1 << 20;
  static constexpr std::size_t kLowWater = 1 << 18;

  void WakeLocked(std::vector<Threading::TaskCompletionSource<void>>& woken);

  std::mutex mutex_;
  std::deque<std::string> chunks_;
  std::size_t frontOffset_ = 0;
  std::size_t buffered_ = 0;
  bool finished_ = false;
  bool paused_ = false;
  std::exception_ptr error_;
  std::function<void()> resume_;
  std::function<void()> abandon_;
  std::optional<Threading::TaskCompletionSource<void>> waiter_;
};

}  // namespace Platform::Net::detail
