/*
 * Tokens, sources and registrations are thin handles on a shared CancellationState, which holds
 * the flag, the callbacks, an optional timer and the links to parent tokens. Its mutex guards
 * everything but reads of the flag, and callbacks run after it is released, so they may register
 * or dispose in turn. Cancellation happens once: the first Cancel takes the callbacks out of the
 * map, and a later Register runs its callback at once. Timers and parent tokens enter through the
 * same Cancel, but tolerate a disposed source.
 */
#include "platform/threading/CancellationToken.h"

#include <map>
#include <mutex>
#include <optional>

#include "platform/threading/Clock.h"

namespace Platform::Threading {

namespace detail {

// Sources and tokens own it through shared_ptr; registrations, timers and parent callbacks refer
// to it weakly, so none of those keeps it alive.
class CancellationState : public std::enable_shared_from_this<CancellationState> {
 public:
  bool IsCanceled() const noexcept { return canceled_.load(std::memory_order_acquire); }

  // Moves the callback out only on success. On 0, which is never a valid id because ids start at
  // 1, the caller still has the callback and can run it.
  std::uint64_t Add(std::function<void()>& callback) {
    std::lock_guard lock(mutex_);
    if (IsCanceled()) return 0;
    auto id = ++nextId_;
    callbacks_.emplace(id, std::move(callback));
    return id;
  }

  void Remove(std::uint64_t id) {
    // Declared before the lock so that it is destroyed after unlocking; destructors of its
    // captures may then use this state.
    std::function<void()> dropped;
    std::lock_guard lock(mutex_);
    auto it = callbacks_.find(id);
    if (it == callbacks_.end()) return;
    dropped = std::move(it->second);
    callbacks_.erase(it);
  }

  void Cancel(bool throwWhenDisposed) {
    std::map<std::uint64_t, std::function<void()>> callbacks;
    {
      std::lock_guard lock(mutex_);
      // Checked before the flag, so an explicit Cancel on a disposed source throws even when it
      // was already cancelled.
      if (disposed_ && throwWhenDisposed)
        throw Runtime::ObjectDisposedException({}, "The CancellationTokenSource has been disposed.");
      if (IsCanceled()) return;
      canceled_.store(true, std::memory_order_release);
      // Setting the flag and taking the callbacks under one lock means a concurrent Add either
      // lands in this batch or gets 0, so no callback is missed or run twice.
      callbacks.swap(callbacks_);
      DropTimerLocked();
    }
    std::vector<std::exception_ptr> failures;
    // Ids grow with each registration, so walking the map backwards runs 3, 2, 1.
    for (auto it = callbacks.rbegin(); it != callbacks.rend(); ++it) {
      try {
        it->second();
      } catch (...) {
        failures.push_back(std::current_exception());
      }
    }
    if (!failures.empty()) throw Runtime::AggregateException(std::move(failures));
  }

  void CancelAfter(std::chrono::milliseconds delay) {
    std::lock_guard lock(mutex_);
    if (disposed_)
      throw Runtime::ObjectDisposedException({}, "The CancellationTokenSource has been disposed.");
    if (IsCanceled()) return;
    DropTimerLocked();
    timerClock_ = Clock::Current();
    // A pending timer must not keep an abandoned source alive, so the clock gets only a weak
    // reference.
    std::weak_ptr<CancellationState> weak = weak_from_this();
    timer_ = timerClock_->Schedule(timerClock_->Now() + delay, [weak] {
      if (auto self = weak.lock()) {
        try {
          self->Cancel(false);
        } catch (...) {
          // Failures of callbacks cancelled by a timer have no caller to reach.
        }
      }
    });
  }

  void AddLink(CancellationTokenRegistration registration) {
    std::lock_guard lock(mutex_);
    links_.push_back(std::move(registration));
  }

  void Dispose() {
    std::vector<CancellationTokenRegistration> links;
    {
      std::lock_guard lock(mutex_);
      disposed_ = true;
      links.swap(links_);
      DropTimerLocked();
    }
    // Disposing a link takes the parent's mutex, so it waits until this one is released.
    for (auto& link : links) link.Dispose();
  }

 private:
  // Expects mutex_ to be held. The id is cancelled on the clock that issued it, which may no
  // longer be Clock::Current().
  void DropTimerLocked() {
    if (timer_ && timerClock_) timerClock_->Cancel(*timer_);
    timer_.reset();
  }

  mutable std::mutex mutex_;
  std::atomic<bool> canceled_{false};
  bool disposed_ = false;
  std::uint64_t nextId_ = 0;
  std::map<std::uint64_t, std::function<void()>> callbacks_;
  std::vector<CancellationTokenRegistration> links_;
  std::optional<IClock::TimerId> timer_;
  std::shared_ptr<IClock> timerClock_;
};

}  // namespace detail

void CancellationTokenRegistration::Dispose() {
  if (auto state = state_.lock()) state->Remove(id_);
  // Makes a second Dispose do nothing.
  state_.reset();
}

bool CancellationToken::IsCancellationRequested() const noexcept {
  return state_ && state_->IsCanceled();
}

void CancellationToken::ThrowIfCancellationRequested() const {
  if (IsCancellationRequested()) throw OperationCanceledException(*this);
}

CancellationTokenRegistration CancellationToken::Register(std::function<void()> callback) const {
  if (!state_ || !callback) return {};
  if (auto id = state_->Add(callback)) return CancellationTokenRegistration(state_, id);
  callback();  // already cancelled
  return {};
}

CancellationTokenSource::CancellationTokenSource()
    : state_(std::make_shared<detail::CancellationState>()) {}

CancellationTokenSource::CancellationTokenSource(std::chrono::milliseconds delay)
    : CancellationTokenSource() {
  CancelAfter(delay);
}

CancellationToken CancellationTokenSource::Token() const { return CancellationToken(state_); }

bool CancellationTokenSource::IsCancellationRequested() const noexcept {
  return state_->IsCanceled();
}

void CancellationTokenSource::Cancel() { state_->Cancel(true); }

void CancellationTokenSource::CancelAfter(std::chrono::milliseconds delay) {
  if (delay.count() < -1) throw Runtime::ArgumentOutOfRangeException("delay");
  if (delay.count() == -1) return;  // infinite
  state_->CancelAfter(delay);
}

void CancellationTokenSource::Dispose() { state_->Dispose(); }

CancellationTokenSource CancellationTokenSource::CreateLinkedTokenSource(
    std::vector<CancellationToken> tokens) {
  CancellationTokenSource linked;
  std::weak_ptr<detail::CancellationState> weak = linked.state_;
  for (const auto& token : tokens) {
    if (!token.CanBeCanceled()) continue;
    // A parent that is already cancelled runs this at once, so the linked source is returned
    // cancelled.
    auto registration = token.Register([weak] {
      if (auto state = weak.lock()) state->Cancel(false);
    });
    linked.state_->AddLink(std::move(registration));
  }
  return linked;
}

OperationCanceledException::OperationCanceledException()
    : Runtime::Exception("The operation was canceled.") {}
OperationCanceledException::OperationCanceledException(CancellationToken token)
    : Runtime::Exception("The operation was canceled."), token_(std::move(token)) {}
OperationCanceledException::OperationCanceledException(std::string message,
                                                       CancellationToken token)
    : Runtime::Exception(std::move(message)), token_(std::move(token)) {}

TaskCanceledException::TaskCanceledException()
    : OperationCanceledException("A task was canceled.") {}
TaskCanceledException::TaskCanceledException(CancellationToken token)
    : OperationCanceledException("A task was canceled.", std::move(token)) {}

}  // namespace Platform::Threading
