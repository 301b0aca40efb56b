#pragma once

#include <exception>
#include <functional>

#include "platform/threading/Task.h"

namespace Lumiva::Operation {

using Platform::Threading::CancellationToken;
using Platform::Threading::Task;

// An asynchronous conversion that can be cancelled.
template <class TInput, class TOutput>
using AsyncConverter = std::function<Task<TOutput>(TInput input, CancellationToken token)>;

template <class T>
class ValueChangedEventArgs {
 public:
  ValueChangedEventArgs(T newValue, T oldValue)
      : newValue_(std::move(newValue)), oldValue_(std::move(oldValue)) {}

  const T& NewValue() const { return newValue_; }
  void NewValue(T value) { newValue_ = std::move(value); }
  const T& OldValue() const { return oldValue_; }
  void OldValue(T value) { oldValue_ = std::move(value); }

 private:
  T newValue_;
  T oldValue_;
};

// Ready-made tasks, and wrappers that turn synchronous work into tasks or make a task's failure
// harmless.
class TaskExtension {
 public:
  // Already faulted with `ex`; a null `ex` fails at once with an argument-null error.
  template <class T>
  static Task<T> TaskFromException(std::exception_ptr ex) {
    return Task<T>::template FromException<T>(std::move(ex));
  }
  static Task<void> TaskFromException(std::exception_ptr ex) {
    return TaskFromException<void>(std::move(ex));
  }

  template <class T>
  static Task<T> CanceledTask() {
    return Task<T>::template FromCanceled<T>();
  }

  // Completes once `t` ends, whatever its outcome; its failure is dropped.
  static Task<void> CompletionTaskAsync(Task<void> t) {
    try {
      co_await t;
    } catch (...) {
    }
  }
  template <class T>
  static Task<void> CompletionTaskAsync(Task<T> t) {
    try {
      co_await t;
    } catch (...) {
    }
  }

  // The result of `t`, or the default value when it faulted or was cancelled.
  template <class T>
  static Task<T> ExcludeExceptionsAsync(Task<T> t) {
    try {
      co_return co_await t;
    } catch (...) {
    }
    co_return T{};
  }

  // Calls `f` now and returns a task that is already complete: with its result, cancelled when it
  // raised a cancellation, faulted when it raised anything else. Never raises.
  template <class T>
  static Task<T> ExecuteAndGetTask(const std::function<T()>& f) {
    Platform::Threading::TaskCompletionSource<T> source;
    if (!f) {
      if constexpr (std::is_void_v<T>)
        source.TrySetResult();
      else
        source.TrySetResult(T{});
      return source.GetTask();
    }
    Platform::Threading::detail::CompleteFrom(source, f);
    return source.GetTask();
  }
  static Task<void> ExecuteAndGetTask(const std::function<void()>& f) {
    return ExecuteAndGetTask<void>(f);
  }
};

}  // namespace Lumiva::Operation
