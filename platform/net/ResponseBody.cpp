/*
 * Buffers body chunks between the I/O side, which calls Push and Finish, and a reader that
 * alternates TryRead and WaitForData. One mutex guards all state, while waiters and control
 * callbacks run only after it is released, so they may call back into the body. Flow control uses
 * two marks: refusal starts at the high one, and resuming waits for the low one.
 */
#include "platform/net/ResponseBody.h"

#include <cstring>

#include "platform/threading/ThreadPool.h"

namespace Platform::Net::detail {

namespace {
// Readers continue on the pool, never on the I/O thread.
void Complete(std::vector<Threading::TaskCompletionSource<void>>& woken) {
  for (auto& waiter : woken)
    Threading::ThreadPool::Default().Post([waiter]() mutable { waiter.TrySetResult(); });
}
}  // namespace

// Requires mutex_ to be held. It only moves the waiter out; the caller passes the list to Complete
// after unlocking.
void ResponseBody::WakeLocked(std::vector<Threading::TaskCompletionSource<void>>& woken) {
  if (waiter_) {
    woken.push_back(*waiter_);
    waiter_.reset();
  }
}

bool ResponseBody::Push(const char* data, std::size_t size, bool mayRefuse) {
  std::vector<Threading::TaskCompletionSource<void>> woken;
  {
    std::lock_guard lock(mutex_);
    // The test looks at what is already buffered, not at the new size, so one chunk may overshoot
    // the mark: at 1048575 bytes a chunk of any size is accepted, at 1048576 it is refused.
    if (mayRefuse && buffered_ >= kHighWater) {
      paused_ = true;
      return false;
    }
    chunks_.emplace_back(data, size);
    buffered_ += size;
    WakeLocked(woken);
  }
  Complete(woken);
  return true;
}

void ResponseBody::Finish(std::exception_ptr error) {
  std::vector<Threading::TaskCompletionSource<void>> woken;
  {
    std::lock_guard lock(mutex_);
    // The first call decides the outcome; a later error is ignored.
    if (finished_) return;
    finished_ = true;
    error_ = std::move(error);
    // After the end there is nothing to resume or stop, so the callbacks are released along with
    // whatever they captured.
    resume_ = nullptr;
    abandon_ = nullptr;
    WakeLocked(woken);
  }
  Complete(woken);
}

void ResponseBody::SetControls(std::function<void()> resume, std::function<void()> abandon) {
  std::lock_guard lock(mutex_);
  resume_ = std::move(resume);
  abandon_ = std::move(abandon);
}

std::optional<std::size_t> ResponseBody::TryRead(char* buffer, std::size_t size, std::exception_ptr& error) {
  std::function<void()> resume;
  std::size_t copied = 0;
  {
    std::lock_guard lock(mutex_);
    while (copied < size && !chunks_.empty()) {
      auto& front = chunks_.front();
      auto take = std::min(size - copied, front.size() - frontOffset_);
      std::memcpy(buffer + copied, front.data() + frontOffset_, take);
      copied += take;
      frontOffset_ += take;
      buffered_ -= take;
      if (frontOffset_ == front.size()) {
        chunks_.pop_front();
        frontOffset_ = 0;
      }
    }
    // Resuming at 262144 bytes rather than just below the high mark keeps the transfer from
    // pausing and restarting on every small read.
    if (paused_ && buffered_ <= kLowWater && resume_) {
      paused_ = false;
      resume = resume_;
    }
    if (copied == 0 && !finished_) return std::nullopt;
    // The error is reported only once the buffer is drained, so bytes received before a failure
    // still reach the reader.
    if (copied == 0 && error_) error = error_;
  }
  if (resume) resume();
  return copied;
}

Threading::Task<void> ResponseBody::WaitForData() {
  std::lock_guard lock(mutex_);
  // Data may have arrived since the reader's last TryRead; checking again under the lock prevents
  // waiting for a wake-up that has already happened.
  if (finished_ || !chunks_.empty()) return Threading::Task<>::CompletedTask();
  if (!waiter_) waiter_.emplace();
  return waiter_->GetTask();
}

void ResponseBody::Wake() {
  std::vector<Threading::TaskCompletionSource<void>> woken;
  {
    std::lock_guard lock(mutex_);
    WakeLocked(woken);
  }
  Complete(woken);
}

void ResponseBody::Abandon() {
  std::function<void()> abandon;
  {
    std::lock_guard lock(mutex_);
    // The callback stays set until Finish, so it can run more than once, for example from a
    // too-large read and then from the response's destructor.
    if (!finished_) abandon = abandon_;
  }
  if (abandon) abandon();
}

}  // namespace Platform::Net::detail
