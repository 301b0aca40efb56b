#pragma once

#include <any>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

#include "foundation/operation/CancellationLink.h"
#include "foundation/operation/IKeyOperationManager.h"
#include "foundation/operation/OperationInfo.h"
#include "foundation/operation/OperationTasks.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Object.h"
#include "platform/threading/Task.h"

namespace Lumiva::Operation {

// Records which keys have an operation running, with a status per key, and lets observers wait
// for the end of a key's operation. It schedules nothing: its owner runs the operations of one
// key one at a time (through a keyed operation queue).
//
// A re-entrant lock guards both tables and is held while observers are completed, so an
// observer's continuation may call back into the container. The container's own endings (the
// cancellation callback, the end of a started operation) end only the operation that started
// them. Create containers with std::make_shared.
template <class TKey, class TStatus>
class KeyOperationContainer : public Platform::Runtime::Object,
                              public IKeyOperationManager<TKey, TStatus> {
  static_assert(std::is_default_constructible_v<TStatus>, "a status has a constructor without arguments");

 public:
  // A null key is an absent one.
  using Key = std::optional<TKey>;
  template <class T>
  using Function = std::function<Platform::Threading::Task<T>(Platform::Threading::CancellationToken)>;
  template <class T>
  using FunctionWithoutToken = std::function<Platform::Threading::Task<T>()>;

  KeyOperationContainer() = default;

  // Records a status without cancellation source. Fails on a null key or a key already running.
  void StartOperation(const Key& key) {
    std::lock_guard lock(mutex_);
    Add(key, std::make_shared<TStatus>());
  }

  // Runs `func` as the key's operation. Its failure or cancellation reaches the observers, and
  // this caller gets the default value; a null key or a key already running faults the task.
  // A token already cancelled gives the default value at once.
  template <class T>
  Platform::Threading::Task<T> StartOperationAsync(Key key, Platform::Threading::CancellationToken token,
                                                   Function<T> func) {
    return RunAsync<T>(Self(), std::move(key), std::move(token), std::move(func));
  }
  Platform::Threading::Task<void> StartOperationAsync(Key key, Platform::Threading::CancellationToken token,
                                                      Function<void> func) {
    return StartOperationAsync<void>(std::move(key), std::move(token), std::move(func));
  }
  // Runs `func` as the key's operation; its failure or cancellation reaches this caller as well.
  template <class T>
  Platform::Threading::Task<T> StartOperationAsync(Key key, FunctionWithoutToken<T> func) {
    Function<T> call;
    if (func) call = [func = std::move(func)](Platform::Threading::CancellationToken) { return func(); };
    return RunAsync<T>(Self(), std::move(key), std::nullopt, std::move(call));
  }
  Platform::Threading::Task<void> StartOperationAsync(Key key, FunctionWithoutToken<void> func) {
    return StartOperationAsync<void>(std::move(key), std::move(func));
  }

  // End the key's operation, for its observers, as cancelled / with `value` / as failed. An
  // operation that has already ended is not ended again. A null key fails.
  void StopOperation(const Key& key) {
    End(key, nullptr, [](UntypedTaskCompletionSource& observer) { observer.TrySetCanceled(); });
  }
  void StopOperation(const Key& key, std::any value) {
    End(key, nullptr, [&value](UntypedTaskCompletionSource& observer) {
      observer.TrySetResult(std::move(value));
    });
  }
  void StopOperation(const Key& key, std::exception_ptr exception) {
    End(key, nullptr, [&exception](UntypedTaskCompletionSource& observer) {
      observer.TrySetException(exception);
    });
  }

  // Ends as the key's operation ends; every observer of one operation gets the same task.
  // Already complete when the key has no operation. A null key fails.
  UntypedTask GetOperationTask(const Key& key) {
    std::lock_guard lock(mutex_);
    if (!key) throw Platform::Runtime::ArgumentNullException("key");
    if (auto observer = observers_.find(*key); observer != observers_.end())
      return observer->second.GetTask();
    if (!container_.contains(*key)) return detail::CompletedUntypedTask();
    return observers_[*key].GetTask();
  }

  // Ends when every operation running now has ended.
  Platform::Threading::Task<void> JoinAllTasks() {
    std::lock_guard lock(mutex_);
    std::vector<UntypedTask> running;
    running.reserve(container_.size());
    for (const auto& [key, status] : container_) running.push_back(GetOperationTask(key));
    return detail::WhenAllEnded(std::move(running));
  }

 protected:
  std::shared_ptr<OperationInfo> GetOperationStatus(const Key& key) const override {
    std::lock_guard lock(mutex_);
    if (!key) return nullptr;
    auto found = container_.find(*key);
    return found == container_.end() ? nullptr : found->second;
  }

 private:
  // What a started operation must release when it ends.
  struct Started {
    Platform::Threading::CancellationToken token;
    std::shared_ptr<TStatus> status;
    std::optional<CancellationLink> link;
    Platform::Threading::CancellationTokenRegistration stop;

    void Release() {
      if (link) link->Release();
      stop.Dispose();
    }
  };

  std::shared_ptr<KeyOperationContainer> Self() {
    return std::static_pointer_cast<KeyOperationContainer>(shared_from_this());
  }

  // Under the lock. Nothing is recorded when it fails.
  void Add(const Key& key, std::shared_ptr<TStatus> status) {
    if (!key) throw Platform::Runtime::ArgumentNullException("key");
    if (!container_.try_emplace(*key, std::move(status)).second)
      throw Platform::Runtime::ArgumentException("An item with the same key has already been added.", "key");
  }

  Started StartOperationWithoutToken(const Key& key) {
    std::lock_guard lock(mutex_);
    Started started{{}, std::make_shared<TStatus>(), std::nullopt, {}};
    Add(key, started.status);
    return started;
  }

  // The status's source follows `token`; cancelling it ends the operation for its observers at
  // once, while the function may still be running.
  Started StartOperation(const Key& key, const Platform::Threading::CancellationToken& token) {
    std::lock_guard lock(mutex_);
    if (token.IsCancellationRequested()) return Started{token, nullptr, std::nullopt, {}};
    if (!key) throw Platform::Runtime::ArgumentNullException("key");
    if (container_.contains(*key))
      throw Platform::Runtime::ArgumentException("An item with the same key has already been added.", "key");
    Started started{{}, std::make_shared<TStatus>(), std::nullopt, {}};
    started.link.emplace(token);
    started.token = started.link->Token();
    started.status->CancellationSource(started.link->Source());
    std::weak_ptr<KeyOperationContainer> weak = Self();
    std::weak_ptr<TStatus> status = started.status;
    started.stop = started.token.Register([weak, key, status] {
      auto self = weak.lock();
      auto own = status.lock();
      if (self && own)
        self->End(key, own.get(), [](UntypedTaskCompletionSource& observer) { observer.TrySetCanceled(); });
    });
    Add(key, started.status);
    return started;
  }

  // Ends the key's operation (only when it is `own`, if given) and completes its observers.
  template <class Complete>
  void End(const Key& key, const TStatus* own, Complete&& complete) {
    std::lock_guard lock(mutex_);
    if (!key) throw Platform::Runtime::ArgumentNullException("key");
    auto found = container_.find(*key);
    if (found == container_.end() || (own && found->second.get() != own)) return;
    container_.erase(found);
    auto observer = observers_.find(*key);
    if (observer == observers_.end()) return;
    // Taken out first, so that a continuation that starts the key again gets a fresh observer.
    auto source = std::move(observer->second);
    observers_.erase(observer);
    complete(source);
  }

  template <class T>
  static Platform::Threading::Task<T> RunAsync(std::shared_ptr<KeyOperationContainer> self, Key key,
                                               std::optional<Platform::Threading::CancellationToken> token,
                                               Function<T> func) {
    using Platform::Threading::detail::IsCancellation;
    const bool passFailure = !token;
    if (token && token->IsCancellationRequested()) {
      if constexpr (std::is_void_v<T>)
        co_return;
      else
        co_return T{};
    }
    Started started = token ? self->StartOperation(key, *token) : self->StartOperationWithoutToken(key);
    std::exception_ptr failure;
    std::optional<std::conditional_t<std::is_void_v<T>, std::monostate, T>> result;
    try {
      if constexpr (std::is_void_v<T>) {
        co_await func(started.token);
        result.emplace();
      } else {
        result.emplace(co_await func(started.token));
      }
    } catch (...) {
      failure = std::current_exception();
    }
    const TStatus* own = started.status.get();
    if (!own) {
      // A token cancelled while starting: nothing was recorded.
    } else if (!failure) {
      self->End(key, own, [&result](UntypedTaskCompletionSource& observer) {
        if constexpr (std::is_void_v<T>)
          observer.TrySetResult(std::any());
        else
          observer.TrySetResult(std::any(*result));
      });
    } else if (IsCancellation(failure)) {
      self->End(key, own, [](UntypedTaskCompletionSource& observer) { observer.TrySetCanceled(); });
    } else {
      self->End(key, own, [&failure](UntypedTaskCompletionSource& observer) {
        observer.TrySetException(failure);
      });
    }
    started.Release();
    if (failure && passFailure) std::rethrow_exception(failure);
    if constexpr (!std::is_void_v<T>) co_return failure ? T{} : std::move(*result);
  }

  // Re-entrant: observers are completed under it and their continuations may call back.
  mutable std::recursive_mutex mutex_;
  std::unordered_map<TKey, std::shared_ptr<TStatus>> container_;
  std::unordered_map<TKey, UntypedTaskCompletionSource> observers_;
};

}  // namespace Lumiva::Operation
