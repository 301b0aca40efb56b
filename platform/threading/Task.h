#pragma once

// A Task<T> is a coroutine's eventual result: running, completed with a value, faulted with an
// exception or cancelled. A coroutine returning one starts at once and runs until its first
// suspension. An await resumes in the synchronisation context it captured (the UI dispatcher's on
// the UI thread), or inline on the completing thread when there was none or after
// ConfigureAwait(false).
//
// A coroutine lambda must not capture: its captures die with the lambda object, usually at the end
// of the statement that called it. Pass what it needs as parameters (they live in the frame).

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/runtime/Event.h"
#include "platform/runtime/Exceptions.h"
#include "platform/threading/CancellationToken.h"
#include "platform/threading/SynchronizationContext.h"

namespace Platform::Threading {

enum class TaskStatus { Running, RanToCompletion, Canceled, Faulted };

struct UnobservedTaskExceptionEventArgs {
  std::exception_ptr Exception;
  bool Observed = false;
  void SetObserved() { Observed = true; }
};

class TaskScheduler {
 public:
  // Raised when a faulted task is destroyed and nobody ever looked at its failure, on the thread
  // that dropped the last reference to it.
  static Runtime::Event<UnobservedTaskExceptionEventArgs&>& UnobservedTaskException();
};

template <class T = void>
class Task;
template <class T = void>
class TaskCompletionSource;

namespace detail {

class TaskStateBase {
 public:
  TaskStateBase() = default;
  TaskStateBase(const TaskStateBase&) = delete;
  TaskStateBase& operator=(const TaskStateBase&) = delete;
  virtual ~TaskStateBase();

  TaskStatus Status() const noexcept { return status_.load(std::memory_order_acquire); }
  bool IsCompleted() const noexcept { return Status() != TaskStatus::Running; }

  // Registers `continuation` to run on the completing thread; false (and nothing registered)
  // when the task has already completed.
  bool TryAddContinuation(std::function<void()>& continuation);
  // Runs `continuation` at once when completed, else when the task completes.
  void OnCompleted(std::function<void()> continuation);

  bool TrySetCanceled(std::exception_ptr cancellation = nullptr);
  bool TrySetException(std::exception_ptr error);
  bool TrySetExceptions(std::vector<std::exception_ptr> errors);

  // Blocks until completion. Refused on a thread with a synchronisation context (a UI thread).
  void Wait() const;
  // Rethrows the first failure, or the cancellation; marks failures observed.
  void ThrowIfNotSuccessful() const;
  std::vector<std::exception_ptr> Exceptions() const;
  // What awaiting this cancelled task raises.
  std::exception_ptr CancellationError() const;
  void MarkObserved() const noexcept { observed_.store(true, std::memory_order_relaxed); }

 protected:
  template <class Commit>
  bool TryComplete(TaskStatus status, Commit&& commit) {
    std::vector<std::function<void()>> continuations;
    {
      std::lock_guard lock(mutex_);
      if (status_.load(std::memory_order_relaxed) != TaskStatus::Running) return false;
      commit();
      status_.store(status, std::memory_order_release);
      continuations.swap(continuations_);
    }
    completed_.notify_all();
    RunContinuations(continuations);
    return true;
  }

 private:
  static void RunContinuations(std::vector<std::function<void()>>& continuations);

  mutable std::mutex mutex_;
  mutable std::condition_variable completed_;
  std::atomic<TaskStatus> status_{TaskStatus::Running};
  mutable std::atomic<bool> observed_{false};
  std::vector<std::function<void()>> continuations_;
  std::vector<std::exception_ptr> exceptions_;
  std::exception_ptr cancellation_;
};

template <class T>
class TaskState final : public TaskStateBase {
 public:
  template <class U>
  bool TrySetResult(U&& value) {
    return TryComplete(TaskStatus::RanToCompletion,
                       [&] { value_.emplace(std::forward<U>(value)); });
  }
  const T& Get() const {
    ThrowIfNotSuccessful();
    return *value_;
  }

 private:
  std::optional<T> value_;
};

template <>
class TaskState<void> final : public TaskStateBase {
 public:
  bool TrySetResult() {
    return TryComplete(TaskStatus::RanToCompletion, [] {});
  }
  void Get() const { ThrowIfNotSuccessful(); }
};

// Where a suspended coroutine continues once the task it awaits completes.
void Resume(std::coroutine_handle<> handle, const std::shared_ptr<SynchronizationContext>& context);

template <class T>
class TaskAwaiter {
 public:
  TaskAwaiter(std::shared_ptr<TaskState<T>> state, bool captureContext)
      : state_(std::move(state)), captureContext_(captureContext) {
    if (!state_) throw Runtime::NullReferenceException("A null task was awaited.");
  }
  bool await_ready() const noexcept { return state_->IsCompleted(); }
  bool await_suspend(std::coroutine_handle<> handle) {
    std::shared_ptr<SynchronizationContext> context =
        captureContext_ ? SynchronizationContext::Current() : nullptr;
    std::function<void()> continuation = [handle, context = std::move(context)] {
      Resume(handle, context);
    };
    return state_->TryAddContinuation(continuation);
  }
  T await_resume() const {
    if constexpr (std::is_void_v<T>)
      state_->Get();
    else
      return state_->Get();
  }

 private:
  std::shared_ptr<TaskState<T>> state_;
  bool captureContext_;
};

template <class T>
class ConfiguredTaskAwaitable {
 public:
  ConfiguredTaskAwaitable(std::shared_ptr<TaskState<T>> state, bool captureContext)
      : state_(std::move(state)), captureContext_(captureContext) {}
  TaskAwaiter<T> operator co_await() const { return TaskAwaiter<T>(state_, captureContext_); }

 private:
  std::shared_ptr<TaskState<T>> state_;
  bool captureContext_;
};

bool IsCancellation(const std::exception_ptr& error) noexcept;

// The promise keeps the outcome until the frame is gone, then completes the task: continuations
// never run while the finished coroutine's locals (locks among them) are still alive.
template <class T>
class TaskPromiseBase {
 public:
  std::suspend_never initial_suspend() noexcept { return {}; }

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> handle) noexcept {
      auto& promise = handle.promise();
      auto state = std::move(promise.state_);
      auto error = std::move(promise.error_);
      auto outcome = promise.TakeOutcome();
      handle.destroy();
      if (error) {
        if (IsCancellation(error))
          state->TrySetCanceled(error);
        else
          state->TrySetException(error);
      } else {
        outcome(*state);
      }
    }
    void await_resume() const noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void unhandled_exception() noexcept { error_ = std::current_exception(); }

 protected:
  std::shared_ptr<TaskState<T>> state_ = std::make_shared<TaskState<T>>();
  std::exception_ptr error_;
};

template <class T>
class TaskPromise : public TaskPromiseBase<T> {
 public:
  Task<T> get_return_object() noexcept;
  template <class U>
    requires std::convertible_to<U&&, T>
  void return_value(U&& value) {
    value_.emplace(std::forward<U>(value));
  }
  auto TakeOutcome() {
    return [value = std::move(value_)](TaskState<T>& state) mutable {
      state.TrySetResult(std::move(*value));
    };
  }

 private:
  std::optional<T> value_;
};

template <>
class TaskPromise<void> : public TaskPromiseBase<void> {
 public:
  Task<void> get_return_object() noexcept;
  void return_void() noexcept {}
  auto TakeOutcome() {
    return [](TaskState<void>& state) { state.TrySetResult(); };
  }
};

template <class T>
struct IsTask : std::false_type {};
template <class T>
struct IsTask<Task<T>> : std::true_type {};

}  // namespace detail

// Static helpers shared by every Task<T>: Task<>::Run, Task<>::Delay, Task<>::WhenAll, ...
class TaskFactory {
 public:
  static Task<void> CompletedTask();
  template <class U>
  static Task<std::decay_t<U>> FromResult(U&& value);
  template <class T = void>
  static Task<T> FromException(std::exception_ptr error);
  template <class T = void>
  static Task<T> FromCanceled();

  // Runs `function` on the thread pool. A function that returns a task is awaited: the result
  // is that task's outcome (the function object is kept alive until it completes).
  template <class F>
  static auto Run(F function, CancellationToken token = {});

  // Completes after `delay` on the current clock; -1 ms waits for ever (until cancelled).
  static Task<void> Delay(std::chrono::milliseconds delay, CancellationToken token = {});
  static Task<void> Delay(int milliseconds, CancellationToken token = {});

  // Faulted with every input's failure if any faulted, else cancelled if any was, else complete.
  static Task<void> WhenAll(std::vector<Task<void>> tasks);
  template <class T>
  static Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks);
  // Completes with the first input to complete, whatever its outcome.
  template <class T>
  static Task<Task<T>> WhenAny(std::vector<Task<T>> tasks);
};

template <class T>
class Task : public TaskFactory {
 public:
  using promise_type = detail::TaskPromise<T>;
  using ValueType = T;

  Task() noexcept = default;
  explicit Task(std::shared_ptr<detail::TaskState<T>> state) noexcept : state_(std::move(state)) {}

  bool IsValid() const noexcept { return state_ != nullptr; }
  explicit operator bool() const noexcept { return IsValid(); }

  TaskStatus Status() const { return state_->Status(); }
  bool IsCompleted() const { return state_->IsCompleted(); }
  bool IsCompletedSuccessfully() const { return Status() == TaskStatus::RanToCompletion; }
  bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
  bool IsCanceled() const { return Status() == TaskStatus::Canceled; }

  // The first failure of a faulted task (null otherwise); reading it observes the failure.
  std::exception_ptr Exception() const {
    auto all = state_->Exceptions();
    return all.empty() ? nullptr : all.front();
  }
  std::vector<std::exception_ptr> Exceptions() const { return state_->Exceptions(); }

  // Blocking waits rethrow the task's own failure (not wrapped) or its cancellation. They are
  // refused on a thread with a synchronisation context: pump the dispatcher instead.
  void Wait() const {
    state_->Wait();
    state_->ThrowIfNotSuccessful();
  }
  decltype(auto) Result() const& {
    state_->Wait();
    return state_->Get();
  }
  // On a temporary task the result is copied out: a reference would outlive the task.
  auto Result() && {
    state_->Wait();
    if constexpr (std::is_void_v<T>)
      state_->Get();
    else
      return T(state_->Get());
  }

  detail::TaskAwaiter<T> operator co_await() const { return detail::TaskAwaiter<T>(state_, true); }
  detail::ConfiguredTaskAwaitable<T> ConfigureAwait(bool continueOnCapturedContext) const {
    return detail::ConfiguredTaskAwaitable<T>(state_, continueOnCapturedContext);
  }

  // Low-level continuation: runs on the completing thread, or at once when already complete.
  void OnCompleted(std::function<void()> continuation) const {
    state_->OnCompleted(std::move(continuation));
  }

  const std::shared_ptr<detail::TaskState<T>>& State() const noexcept { return state_; }

  friend bool operator==(const Task& a, const Task& b) noexcept { return a.state_ == b.state_; }

 private:
  std::shared_ptr<detail::TaskState<T>> state_;
};

template <class T>
class TaskCompletionSource {
 public:
  TaskCompletionSource() : state_(std::make_shared<detail::TaskState<T>>()) {}

  Threading::Task<T> GetTask() const { return Threading::Task<T>(state_); }

  // Completing runs the continuations that may run here synchronously, before the call returns.
  template <class... U>
  bool TrySetResult(U&&... value) {
    return state_->TrySetResult(std::forward<U>(value)...);
  }
  template <class... U>
  void SetResult(U&&... value) {
    if (!TrySetResult(std::forward<U>(value)...)) ThrowAlreadyCompleted();
  }
  bool TrySetException(std::exception_ptr error) {
    if (!error) throw Runtime::ArgumentNullException("exception");
    return state_->TrySetException(std::move(error));
  }
  bool TrySetException(std::vector<std::exception_ptr> errors) {
    return state_->TrySetExceptions(std::move(errors));
  }
  void SetException(std::exception_ptr error) {
    if (!TrySetException(std::move(error))) ThrowAlreadyCompleted();
  }
  bool TrySetCanceled(CancellationToken token = {}) {
    return state_->TrySetCanceled(std::make_exception_ptr(TaskCanceledException(token)));
  }
  void SetCanceled(CancellationToken token = {}) {
    if (!TrySetCanceled(token)) ThrowAlreadyCompleted();
  }

  const std::shared_ptr<detail::TaskState<T>>& State() const noexcept { return state_; }

 private:
  [[noreturn]] static void ThrowAlreadyCompleted() {
    throw Runtime::InvalidOperationException(
        "An attempt was made to transition a task to a final state when it had already completed.");
  }
  std::shared_ptr<detail::TaskState<T>> state_;
};

// ---- implementation ----

namespace detail {

template <class T>
Task<T> TaskPromise<T>::get_return_object() noexcept {
  return Task<T>(this->state_);
}
inline Task<void> TaskPromise<void>::get_return_object() noexcept { return Task<void>(state_); }

// Copies the outcome of a completed task into a completion source.
template <class T>
void ForwardOutcome(const Task<T>& from, TaskCompletionSource<T>& to) {
  switch (from.Status()) {
    case TaskStatus::Faulted:
      to.TrySetException(from.Exceptions());
      break;
    case TaskStatus::Canceled:
      to.State()->TrySetCanceled(from.State()->CancellationError());
      break;
    default:
      if constexpr (std::is_void_v<T>)
        to.TrySetResult();
      else
        to.TrySetResult(from.State()->Get());
  }
}

// Completes `to` from the outcome of calling `function` (which already ran or threw).
template <class T, class F>
void CompleteFrom(TaskCompletionSource<T>& to, F& function) {
  try {
    if constexpr (std::is_void_v<T>) {
      function();
      to.TrySetResult();
    } else {
      to.TrySetResult(function());
    }
  } catch (...) {
    auto error = std::current_exception();
    if (IsCancellation(error))
      to.TrySetCanceled();
    else
      to.TrySetException(error);
  }
}

// Calls `function` and completes `to` from its outcome; a function that returns a task is followed
// to that task's outcome, and kept alive until then.
template <class F>
auto CallAndForward(std::shared_ptr<F> function,
                    TaskCompletionSource<typename std::invoke_result_t<F&>::ValueType> to) {
  using Inner = std::invoke_result_t<F&>;
  Inner inner;
  try {
    inner = (*function)();
  } catch (...) {
    auto error = std::current_exception();
    if (IsCancellation(error))
      to.TrySetCanceled();
    else
      to.TrySetException(error);
    return;
  }
  inner.OnCompleted([inner, to, function]() mutable { ForwardOutcome(inner, to); });
}

template <class F>
auto RunOrForward(std::shared_ptr<F> function) {
  using R = std::invoke_result_t<F&>;
  if constexpr (IsTask<R>::value) {
    TaskCompletionSource<typename R::ValueType> source;
    auto task = source.GetTask();
    CallAndForward(std::move(function), std::move(source));
    return task;
  } else {
    TaskCompletionSource<R> source;
    CompleteFrom(source, *function);
    return source.GetTask();
  }
}

void PostToPool(std::function<void()> work);

}  // namespace detail

inline Task<void> TaskFactory::CompletedTask() {
  TaskCompletionSource<void> source;
  source.TrySetResult();
  return source.GetTask();
}

template <class U>
Task<std::decay_t<U>> TaskFactory::FromResult(U&& value) {
  TaskCompletionSource<std::decay_t<U>> source;
  source.TrySetResult(std::forward<U>(value));
  return source.GetTask();
}

template <class T>
Task<T> TaskFactory::FromException(std::exception_ptr error) {
  TaskCompletionSource<T> source;
  source.SetException(std::move(error));
  return source.GetTask();
}

template <class T>
Task<T> TaskFactory::FromCanceled() {
  TaskCompletionSource<T> source;
  source.TrySetCanceled();
  return source.GetTask();
}

template <class F>
auto TaskFactory::Run(F function, CancellationToken token) {
  using R = std::invoke_result_t<F&>;
  using T = typename std::conditional_t<detail::IsTask<R>::value, R, Task<R>>::ValueType;
  if (token.IsCancellationRequested()) return FromCanceled<T>();
  TaskCompletionSource<T> source;
  auto task = source.GetTask();
  auto shared = std::make_shared<F>(std::move(function));
  detail::PostToPool([shared, source, token]() mutable {
    if (token.IsCancellationRequested()) {
      source.TrySetCanceled(token);
      return;
    }
    auto inner = detail::RunOrForward(shared);
    inner.OnCompleted([inner, source]() mutable { detail::ForwardOutcome(inner, source); });
  });
  return task;
}

namespace detail {
// Completes `source` once every task has: faulted with every failure if any faulted, else
// cancelled if any was, else through `succeed`.
template <class T, class Source, class Succeed>
void CompleteWhenAll(std::vector<Task<T>> tasks, Source source, Succeed succeed) {
  auto all = std::make_shared<std::vector<Task<T>>>(std::move(tasks));
  auto remaining = std::make_shared<std::atomic<std::size_t>>(all->size());
  for (const auto& task : *all) {
    task.OnCompleted([all, remaining, source, succeed]() mutable {
      if (remaining->fetch_sub(1) != 1) return;
      std::vector<std::exception_ptr> errors;
      bool canceled = false;
      for (const auto& each : *all) {
        if (each.IsFaulted())
          for (auto& error : each.Exceptions()) errors.push_back(error);
        canceled = canceled || each.IsCanceled();
      }
      if (!errors.empty())
        source.TrySetException(std::move(errors));
      else if (canceled)
        source.TrySetCanceled();
      else
        succeed(source, *all);
    });
  }
}
}  // namespace detail

template <class T>
Task<std::vector<T>> TaskFactory::WhenAll(std::vector<Task<T>> tasks) {
  TaskCompletionSource<std::vector<T>> source;
  auto result = source.GetTask();
  if (tasks.empty()) {
    source.TrySetResult(std::vector<T>{});
    return result;
  }
  detail::CompleteWhenAll(std::move(tasks), source, [](auto& done, const std::vector<Task<T>>& all) {
    std::vector<T> values;
    values.reserve(all.size());
    for (const auto& each : all) values.push_back(each.State()->Get());
    done.TrySetResult(std::move(values));
  });
  return result;
}

template <class T>
Task<Task<T>> TaskFactory::WhenAny(std::vector<Task<T>> tasks) {
  if (tasks.empty())
    throw Runtime::ArgumentException("The tasks argument contained no tasks.", "tasks");
  TaskCompletionSource<Task<T>> source;
  for (const auto& task : tasks)
    task.OnCompleted([task, source]() mutable { source.TrySetResult(task); });
  return source.GetTask();
}

}  // namespace Platform::Threading
