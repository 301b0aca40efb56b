#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/runtime/Exceptions.h"

namespace Platform::Threading {

namespace detail {
class CancellationState;
}

// Undoes one Register. Dropping it without Dispose keeps the callback registered.
class CancellationTokenRegistration {
 public:
  CancellationTokenRegistration() = default;
  void Dispose();

 private:
  friend class CancellationToken;
  CancellationTokenRegistration(std::weak_ptr<detail::CancellationState> state, std::uint64_t id)
      : state_(std::move(state)), id_(id) {}
  std::weak_ptr<detail::CancellationState> state_;
  std::uint64_t id_ = 0;
};

class CancellationToken {
 public:
  // The token that is never cancelled.
  CancellationToken() = default;
  static CancellationToken None() { return {}; }

  bool IsCancellationRequested() const noexcept;
  bool CanBeCanceled() const noexcept { return state_ != nullptr; }
  // Throws OperationCanceledException carrying this token when cancellation was requested.
  void ThrowIfCancellationRequested() const;
  // Runs `callback` when the token is cancelled; at once, on this thread, when it already is.
  CancellationTokenRegistration Register(std::function<void()> callback) const;

  friend bool operator==(const CancellationToken& a, const CancellationToken& b) {
    return a.state_ == b.state_;
  }

 private:
  friend class CancellationTokenSource;
  explicit CancellationToken(std::shared_ptr<detail::CancellationState> state)
      : state_(std::move(state)) {}
  std::shared_ptr<detail::CancellationState> state_;
};

// Copies share one source.
class CancellationTokenSource {
 public:
  CancellationTokenSource();
  // Cancels itself after `delay` on the current clock.
  explicit CancellationTokenSource(std::chrono::milliseconds delay);

  CancellationToken Token() const;
  bool IsCancellationRequested() const noexcept;
  // Runs the registered callbacks on this thread, newest first; every callback runs, and their
  // failures are then raised together as an AggregateException.
  void Cancel();
  // Cancels after `delay` on the current clock, replacing an earlier CancelAfter.
  void CancelAfter(std::chrono::milliseconds delay);
  // Releases the links to parent tokens and the pending timer; Cancel afterwards fails.
  void Dispose();

  static CancellationTokenSource CreateLinkedTokenSource(std::vector<CancellationToken> tokens);
  static CancellationTokenSource CreateLinkedTokenSource(CancellationToken first,
                                                         CancellationToken second) {
    return CreateLinkedTokenSource(std::vector<CancellationToken>{first, second});
  }

  friend bool operator==(const CancellationTokenSource& a, const CancellationTokenSource& b) {
    return a.state_ == b.state_;
  }

 private:
  std::shared_ptr<detail::CancellationState> state_;
};

class OperationCanceledException : public Runtime::Exception {
 public:
  OperationCanceledException();
  explicit OperationCanceledException(CancellationToken token);
  explicit OperationCanceledException(std::string message, CancellationToken token = {});
  // The token whose cancellation this reports.
  const CancellationToken& Token() const noexcept { return token_; }
  PLATFORM_EXCEPTION_TYPE_NAME(OperationCanceledException)

 private:
  CancellationToken token_;
};

// What awaiting a cancelled task raises when no other cancellation error was recorded.
class TaskCanceledException : public OperationCanceledException {
 public:
  TaskCanceledException();
  explicit TaskCanceledException(CancellationToken token);
  PLATFORM_EXCEPTION_TYPE_NAME(TaskCanceledException)
};

}  // namespace Platform::Threading
