#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/QuillonAliases.h"
#include "foundation/operation/OperationQueue.h"
#include "platform/runtime/Exceptions.h"

namespace Lumiva::Operation {

// One operation queue per key, all sharing one rule table: operations on one key are ordered by
// the rules, operations on different keys run independently. A queue whose key has gone quiet
// is kept and taken over by the next new key; at most OperationQueuePoolSize idle queues survive
// such a takeover, and nothing else trims them.
//
// The keyed queue and all its queues share one SerialExecutor: choosing a key's queue and
// placing the entry in it is one step, so two operations of one key can never land in two
// queues. Create keyed queues with std::make_shared.
template <class TKey, class TOperation>
class KeyOperationQueue : public Platform::Runtime::Object, public IOperationQueue {
 public:
  using Queue = OperationQueue<TOperation>;
  template <class T>
  using Function = typename Queue::template Function<T>;
  // A null key is an absent one.
  using Key = std::optional<TKey>;

  static constexpr std::int32_t OperationQueuePoolSize = 10;

  KeyOperationQueue() = default;

  // The rule of `opType` for every key, present and future.
  std::shared_ptr<OperationRule<TOperation>> GetRule(TOperation opType) const {
    return rules_->GetRule(opType);
  }
  const std::shared_ptr<OperationRuleTable<TOperation>>& OperationRules() const { return rules_; }

  // As OperationQueue::AddAsync, in the queue of `key`. A null key fails at once.
  template <class T>
  Platform::Threading::Task<T> AddAsync(const Key& key, TOperation opType,
                                        Platform::Threading::CancellationToken token, Function<T> func) {
    if (!key) throw Platform::Runtime::ArgumentNullException("key");
    auto self = std::static_pointer_cast<KeyOperationQueue>(shared_from_this());
    return Queue::template AddCoreAsync<T>(
        executor_, [self, key = *key] { return self->GetOperationQueueFromPool(key); }, opType,
        std::move(token), std::move(func));
  }
  Platform::Threading::Task<void> AddAsync(const Key& key, TOperation opType,
                                           Platform::Threading::CancellationToken token,
                                           Function<void> func) {
    return AddAsync<void>(key, opType, std::move(token), std::move(func));
  }
  void Add(const Key& key, TOperation opType, Platform::Threading::CancellationToken token,
           Function<void> func) {
    AddAsync(key, opType, std::move(token), std::move(func));
  }
  template <class T>
  void Add(const Key& key, TOperation opType, Platform::Threading::CancellationToken token,
           Function<T> func) {
    TaskExtension::CompletionTaskAsync(AddAsync<T>(key, opType, std::move(token), std::move(func)));
  }

  // Pauses every queue; queues created while paused start paused.
  Platform::Threading::Task<void> PauseAsync(bool cancelRuningTasks) override {
    auto self = Self();
    return executor_->ExecuteAsync([self, cancelRuningTasks] {
      self->isPaused_ = true;
      std::vector<Platform::Threading::Task<void>> paused;
      for (const auto& queue : self->Queues()) paused.push_back(queue->PauseAsync(cancelRuningTasks));
      return Platform::Threading::Task<>::WhenAll(std::move(paused));
    });
  }
  // Starts every queue; a failure while one queue admits its entries does not stop the others.
  void Start() override {
    auto self = Self();
    executor_->Execute([self] {
      self->isStoped_ = false;
      self->isPaused_ = false;
      QuillonAliases::TryPerformAction<std::shared_ptr<Queue>>(
          self->Queues(), [](const std::shared_ptr<Queue>& queue) { queue->Start(); });
    });
  }
  // Terminates every queue. Queues created afterwards hold their entries back until Start.
  Platform::Threading::Task<void> TerminateAsync() override {
    auto self = Self();
    return executor_->ExecuteAsync([self] {
      self->isStoped_ = true;
      std::vector<Platform::Threading::Task<void>> terminated;
      for (const auto& queue : self->Queues()) terminated.push_back(queue->TerminateAsync());
      return Platform::Threading::Task<>::WhenAll(std::move(terminated));
    });
  }
  // Runing if any queue runs, else Paused if any is paused, else Stopped if any is stopped.
  OperationQueueStatus Status() const override {
    bool paused = false;
    bool stopped = false;
    std::lock_guard lock(mutex_);
    for (const auto& [key, queue] : queues_) {
      switch (queue->Status()) {
        case OperationQueueStatus::Runing:
          return OperationQueueStatus::Runing;
        case OperationQueueStatus::Paused:
          paused = true;
          break;
        case OperationQueueStatus::Stopped:
          stopped = true;
          break;
        case OperationQueueStatus::Waiting:
          break;
      }
    }
    if (paused) return OperationQueueStatus::Paused;
    if (stopped) return OperationQueueStatus::Stopped;
    return OperationQueueStatus::Waiting;
  }

  // A snapshot of the key-to-queue table in its enumeration order: busy queues under their keys,
  // idle ones under the key they last served.
  std::vector<std::pair<TKey, std::shared_ptr<Queue>>> OperationQueueDictionary() const {
    std::lock_guard lock(mutex_);
    return {queues_.begin(), queues_.end()};
  }

 private:
  using Table = std::list<std::pair<TKey, std::shared_ptr<Queue>>>;

  std::shared_ptr<KeyOperationQueue> Self() {
    return std::static_pointer_cast<KeyOperationQueue>(shared_from_this());
  }

  std::vector<std::shared_ptr<Queue>> Queues() const {
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<Queue>> queues;
    queues.reserve(queues_.size());
    for (const auto& [key, queue] : queues_) queues.push_back(queue);
    return queues;
  }

  // Runs inside the executor. An idle queue is one whose status is Waiting.
  std::shared_ptr<Queue> GetOperationQueueFromPool(const TKey& key) {
    std::lock_guard lock(mutex_);
    if (auto found = index_.find(key); found != index_.end()) return found->second->second;

    std::vector<typename Table::iterator> idle;
    for (auto it = queues_.begin(); it != queues_.end(); ++it)
      if (it->second->Status() == OperationQueueStatus::Waiting) idle.push_back(it);
    if (!idle.empty()) {
      auto reused = idle.front();
      index_.erase(reused->first);
      reused->first = key;
      index_.emplace(key, reused);
      for (std::size_t i = 1 + OperationQueuePoolSize; i < idle.size(); ++i) {
        index_.erase(idle[i]->first);
        queues_.erase(idle[i]);
      }
      return reused->second;
    }

    auto queue = std::make_shared<Queue>(rules_, isPaused_ || isStoped_, isStoped_, executor_);
    queues_.emplace_back(key, queue);
    index_.emplace(key, std::prev(queues_.end()));
    return queue;
  }

  std::shared_ptr<OperationRuleTable<TOperation>> rules_ =
      std::make_shared<OperationRuleTable<TOperation>>();
  std::shared_ptr<SerialExecutor> executor_ = std::make_shared<SerialExecutor>();
  // The table changes only inside the executor; the mutex lets other threads read it.
  mutable std::mutex mutex_;
  Table queues_;
  std::unordered_map<TKey, typename Table::iterator> index_;
  // Touched only inside the executor.
  bool isPaused_ = false;
  bool isStoped_ = false;
};

}  // namespace Lumiva::Operation
