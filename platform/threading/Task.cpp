/*
 * Implements how tasks complete, and the helpers that need no template. A state leaves Running
 * once, under its mutex, and its outcome is not written again, so readers that see a final status
 * need no lock. Continuations registered before that run on the completing thread; later ones are
 * refused or run at once. Delay and WhenAll complete a source from timer, cancellation or task
 * callbacks.
 */
#include "platform/threading/Task.h"

#include "platform/threading/Clock.h"
#include "platform/threading/ThreadPool.h"

namespace Platform::Threading {

Runtime::Event<UnobservedTaskExceptionEventArgs&>& TaskScheduler::UnobservedTaskException() {
  // Never deleted, so a faulted task destroyed during static destruction can still raise it.
  static auto* event = new Runtime::Event<UnobservedTaskExceptionEventArgs&>();
  return *event;
}

namespace detail {

namespace {
void RaiseUnobserved(std::exception_ptr error) noexcept {
  try {
    UnobservedTaskExceptionEventArgs args{std::move(error)};
    TaskScheduler::UnobservedTaskException()(args);
  } catch (...) {
    // A failing handler of the unobserved-failure event has nowhere left to report to.
  }
}
}  // namespace

TaskStateBase::~TaskStateBase() {
  if (status_.load(std::memory_order_relaxed) == TaskStatus::Faulted &&
      !observed_.load(std::memory_order_relaxed)) {
    // A single failure is passed as it is; two or more are wrapped in one AggregateException.
    RaiseUnobserved(exceptions_.size() == 1
                        ? exceptions_.front()
                        : std::make_exception_ptr(Runtime::AggregateException(exceptions_)));
  }
}

// The status is checked under the mutex that TryComplete holds while it takes the list, so a
// continuation is either in that list or refused, never lost. It is moved from only on success, so
// OnCompleted can still call it after false.
bool TaskStateBase::TryAddContinuation(std::function<void()>& continuation) {
  std::lock_guard lock(mutex_);
  if (status_.load(std::memory_order_relaxed) != TaskStatus::Running) return false;
  continuations_.push_back(std::move(continuation));
  return true;
}

void TaskStateBase::OnCompleted(std::function<void()> continuation) {
  if (!TryAddContinuation(continuation)) continuation();
}

bool TaskStateBase::TrySetCanceled(std::exception_ptr cancellation) {
  return TryComplete(TaskStatus::Canceled, [&] { cancellation_ = std::move(cancellation); });
}

bool TaskStateBase::TrySetException(std::exception_ptr error) {
  return TryComplete(TaskStatus::Faulted, [&] { exceptions_.push_back(std::move(error)); });
}

bool TaskStateBase::TrySetExceptions(std::vector<std::exception_ptr> errors) {
  // A faulted state must hold an exception, because ThrowIfNotSuccessful takes front() unchecked.
  if (errors.empty())
    throw Runtime::ArgumentException("The exceptions collection was empty.", "exceptions");
  return TryComplete(TaskStatus::Faulted, [&] { exceptions_ = std::move(errors); });
}

void TaskStateBase::Wait() const {
  if (IsCompleted()) return;
  // Blocking here would stop the dispatcher from running posted work, perhaps the very
  // continuation the task needs.
  if (SynchronizationContext::Current())
    throw Runtime::InvalidOperationException(
        "A task cannot be waited for on a thread that runs a dispatcher; await it or pump the "
        "dispatcher instead.");
  std::unique_lock lock(mutex_);
  completed_.wait(lock, [&] { return status_.load(std::memory_order_relaxed) != TaskStatus::Running; });
}

void TaskStateBase::ThrowIfNotSuccessful() const {
  switch (Status()) {
    case TaskStatus::RanToCompletion:
      return;
    case TaskStatus::Faulted:
      MarkObserved();
      std::rethrow_exception(exceptions_.front());
    case TaskStatus::Canceled:
      std::rethrow_exception(CancellationError());
    case TaskStatus::Running:
      throw Runtime::InvalidOperationException("The task has not completed yet.");
  }
}

std::vector<std::exception_ptr> TaskStateBase::Exceptions() const {
  if (Status() != TaskStatus::Faulted) return {};
  MarkObserved();
  return exceptions_;
}

std::exception_ptr TaskStateBase::CancellationError() const {
  if (Status() != TaskStatus::Canceled) return nullptr;
  return cancellation_ ? cancellation_ : std::make_exception_ptr(TaskCanceledException());
}

void TaskStateBase::RunContinuations(std::vector<std::function<void()>>& continuations) {
  for (auto& continuation : continuations) {
    // Caught one by one, so a throwing continuation does not keep the rest from running.
    try {
      continuation();
    } catch (...) {
      // A continuation has no caller; its failure is reported like any unobserved one.
      RaiseUnobserved(std::current_exception());
    }
  }
}

void Resume(std::coroutine_handle<> handle, const std::shared_ptr<SynchronizationContext>& context) {
  // When already in the captured context, the coroutine goes on inline without another trip
  // through the queue.
  if (context && SynchronizationContext::Current() != context)
    context->Post([handle] { handle.resume(); });
  else
    handle.resume();
}

bool IsCancellation(const std::exception_ptr& error) noexcept {
  try {
    std::rethrow_exception(error);
  } catch (const OperationCanceledException&) {
    return true;
  } catch (...) {
    return false;
  }
}

void PostToPool(std::function<void()> work) { ThreadPool::Default().Post(std::move(work)); }

}  // namespace detail

Task<void> TaskFactory::Delay(std::chrono::milliseconds delay, CancellationToken token) {
  // -1 passes and later gets no timer, so only the token can end that wait; -2 throws.
  if (delay.count() < -1) throw Runtime::ArgumentOutOfRangeException("delay");
  if (token.IsCancellationRequested()) return FromCanceled<void>();
  if (delay.count() == 0) return CompletedTask();

  struct Pending {
    std::mutex mutex;
    TaskCompletionSource<void> source;
    CancellationTokenRegistration registration;
    std::optional<IClock::TimerId> timer;
  };
  auto pending = std::make_shared<Pending>();
  auto clock = Clock::Current();
  auto task = pending->source.GetTask();

  // Registered before the mutex is taken: if Register runs the callback at once, locking first
  // would deadlock on this thread.
  auto registration = token.Register([pending, clock, token] {
    std::optional<IClock::TimerId> timer;
    {
      std::lock_guard lock(pending->mutex);
      timer = pending->timer;
    }
    if (timer) clock->Cancel(*timer);
    pending->source.TrySetCanceled(token);
  });
  std::lock_guard lock(pending->mutex);
  pending->registration = registration;
  // A task already cancelled needs no timer. After this, whichever callback completes the source
  // first wins, and the other's TrySet call returns false.
  if (delay.count() > 0 && !task.IsCompleted()) {
    pending->timer = clock->Schedule(clock->Now() + delay, [pending] {
      CancellationTokenRegistration done;
      {
        std::lock_guard lock(pending->mutex);
        done = pending->registration;
      }
      done.Dispose();
      pending->source.TrySetResult();
    });
  }
  return task;
}

Task<void> TaskFactory::Delay(int milliseconds, CancellationToken token) {
  return Delay(std::chrono::milliseconds(milliseconds), token);
}

Task<void> TaskFactory::WhenAll(std::vector<Task<void>> tasks) {
  TaskCompletionSource<void> source;
  auto result = source.GetTask();
  // With no tasks CompleteWhenAll registers no continuation, so nothing would ever complete the
  // source.
  if (tasks.empty()) {
    source.TrySetResult();
    return result;
  }
  // For three tasks the counter yields 3, 2 and 1 as they finish, and the continuation that reads
  // 1 completes the source.
  detail::CompleteWhenAll(std::move(tasks), source,
                          [](auto& done, const std::vector<Task<void>>&) { done.TrySetResult(); });
  return result;
}

}  // namespace Platform::Threading
