#pragma once

#include <algorithm>
#include <any>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <vector>

#include "foundation/QuillonAliases.h"
#include "foundation/operation/CancellationLink.h"
#include "foundation/operation/IOperationQueue.h"
#include "foundation/operation/OperationInfo.h"
#include "foundation/operation/OperationRule.h"
#include "foundation/operation/OperationTasks.h"
#include "foundation/operation/SerialExecutor.h"
#include "foundation/operation/TaskExtension.h"
#include "platform/runtime/Object.h"
#include "platform/threading/Task.h"

namespace Lumiva::Operation {

template <class TKey, class TOperation>
class KeyOperationQueue;

// Runs asynchronous operations, each of an operation type, in an order decided by per-type rules.
// An admitted operation's function is called synchronously on the thread that admits it; the
// queue's work after the function's task ends resumes in the context the function was called in.
//
// Queues are reached from the thread pool and the user-interface thread alike. Their bookkeeping
// runs on a SerialExecutor, so it happens one step at a time in the order the rules fix, a
// function may call back into its queue, and no lock is held while a function runs.
// Create queues with std::make_shared.
template <class TOperation>
class OperationQueue : public Platform::Runtime::Object, public IOperationQueue {
 public:
  using Rule = OperationRule<TOperation>;
  using RuleTable = OperationRuleTable<TOperation>;
  template <class T>
  using Function = std::function<Platform::Threading::Task<T>(Platform::Threading::CancellationToken)>;

  // One queued operation. Its token follows the caller's until the operation ends; the queue can
  // cancel it without touching the caller's.
  class QueueOperationInfo : public OperationInfo {
   public:
    // Not used by the queue: no cancellation source, type 0.
    QueueOperationInfo() = default;
    QueueOperationInfo(const Platform::Threading::CancellationToken& token, TOperation operType)
        : type_(operType), link_(std::in_place, token) {
      CancellationSource(link_->Source());
    }

    // The entry's outcome.
    const UntypedTaskCompletionSource& TaskSource() const { return taskSource_; }
    // The entry's start signal.
    const UntypedTaskCompletionSource& WaitingTaskSource() const { return waitingTaskSource_; }
    TOperation Type() const { return type_; }

   private:
    friend class OperationQueue;
    Platform::Threading::CancellationToken Token() const {
      return link_ ? link_->Token() : Platform::Threading::CancellationToken();
    }
    void ReleaseLink() {
      if (link_) link_->Release();
    }

    UntypedTaskCompletionSource taskSource_;
    UntypedTaskCompletionSource waitingTaskSource_;
    TOperation type_{};
    std::optional<CancellationLink> link_;
  };
  using Entry = std::shared_ptr<QueueOperationInfo>;

  OperationQueue() : OperationQueue(std::make_shared<RuleTable>(), false, false) {}
  // Keeps `operationRules` itself, so queues given one table share their rules.
  OperationQueue(std::shared_ptr<RuleTable> operationRules, bool isPauesd, bool isStoped)
      : OperationQueue(std::move(operationRules), isPauesd, isStoped,
                       std::make_shared<SerialExecutor>()) {}
  // Queues given one executor are also serialised with one another.
  OperationQueue(std::shared_ptr<RuleTable> operationRules, bool isPauesd, bool isStoped,
                 std::shared_ptr<SerialExecutor> executor)
      : rules_(RequireRules(std::move(operationRules))),
        isPaused_(isPauesd),
        isStoped_(isStoped),
        executor_(std::move(executor)) {}

  // The rule of `opType`, created with the defaults on first use; set its members to configure.
  std::shared_ptr<Rule> GetRule(TOperation opType) const { return OperationRules()->GetRule(opType); }

  // Queues `func` and completes with its result, cancelled or faulted as it ended. Without a
  // function it completes at once with the default value; with a cancelled token it ends cancelled.
  // Nothing is queued in either case.
  template <class T>
  Platform::Threading::Task<T> AddAsync(TOperation opType, Platform::Threading::CancellationToken token,
                                        Function<T> func) {
    auto self = Self();
    return AddCoreAsync<T>(
        executor_, [self] { return self; }, opType, std::move(token), std::move(func));
  }
  Platform::Threading::Task<void> AddAsync(TOperation opType,
                                           Platform::Threading::CancellationToken token,
                                           Function<void> func) {
    return AddAsync<void>(opType, std::move(token), std::move(func));
  }
  // Queues `func`; nobody observes the outcome.
  void Add(TOperation opType, Platform::Threading::CancellationToken token, Function<void> func) {
    AddAsync(opType, std::move(token), std::move(func));
  }
  // Queues `func`; its failure or cancellation is swallowed.
  template <class T>
  void Add(TOperation opType, Platform::Threading::CancellationToken token, Function<T> func) {
    TaskExtension::CompletionTaskAsync(AddAsync<T>(opType, std::move(token), std::move(func)));
  }

  // Stops admitting entries. The task completes when the entries running now have ended; it is
  // already complete when the queue was paused before.
  Platform::Threading::Task<void> PauseAsync(bool cancelRuningTasks) override {
    auto self = Self();
    return executor_->ExecuteAsync([self, cancelRuningTasks] { return self->Pause(cancelRuningTasks); });
  }
  // Clears the stop and pause flags and admits what the rules allow.
  void Start() override {
    auto self = Self();
    executor_->Execute([self] {
      self->IsStoped(false);
      self->TryExecuteAll();
    });
  }
  // Stops the queue and cancels every entry; the task completes when the running ones have ended.
  Platform::Threading::Task<void> TerminateAsync() override {
    auto self = Self();
    return executor_->ExecuteAsync([self] { return self->Terminate(); });
  }
  OperationQueueStatus Status() const override {
    if (isStoped_) return OperationQueueStatus::Stopped;
    if (isPaused_) return OperationQueueStatus::Paused;
    std::lock_guard lock(listsMutex_);
    return runing_.empty() ? OperationQueueStatus::Waiting : OperationQueueStatus::Runing;
  }

  std::shared_ptr<RuleTable> OperationRules() const {
    std::lock_guard lock(rulesMutex_);
    return rules_;
  }
  void OperationRules(std::shared_ptr<RuleTable> value) {
    auto rules = RequireRules(std::move(value));
    std::lock_guard lock(rulesMutex_);
    rules_ = std::move(rules);
  }
  // Setting it triggers no admission pass; Start does.
  bool IsPaused() const { return isPaused_; }
  void IsPaused(bool value) { isPaused_ = value; }
  bool IsStoped() const { return isStoped_; }
  // Stopping also pauses; un-stopping also un-pauses.
  void IsStoped(bool value) {
    isStoped_ = value;
    isPaused_ = value;
  }

  // Snapshots, in the order the scans walk them.
  std::vector<Entry> RuningOperations() const {
    std::lock_guard lock(listsMutex_);
    return runing_;
  }
  std::vector<Entry> WaitingOperations() const {
    std::lock_guard lock(listsMutex_);
    return waiting_;
  }

 private:
  template <class, class>
  friend class KeyOperationQueue;
  using TypeList = typename Rule::TypeList;
  using QueueChooser = std::function<std::shared_ptr<OperationQueue>()>;

  static std::shared_ptr<RuleTable> RequireRules(std::shared_ptr<RuleTable> rules) {
    if (!rules) throw Platform::Runtime::ArgumentNullException("operationRules");
    return rules;
  }

  std::shared_ptr<OperationQueue> Self() {
    return std::static_pointer_cast<OperationQueue>(shared_from_this());
  }

  // The caller's side of an entry. The queue that takes it is chosen inside the executor, when
  // the entry arrives, so a keyed queue can pick and fill a queue in one step.
  template <class T>
  static Platform::Threading::Task<T> AddCoreAsync(std::shared_ptr<SerialExecutor> executor,
                                                   QueueChooser choose, TOperation opType,
                                                   Platform::Threading::CancellationToken token,
                                                   Function<T> func) {
    if (!func) {
      if constexpr (std::is_void_v<T>)
        co_return;
      else
        co_return T{};
    }
    token.ThrowIfCancellationRequested();
    auto info = std::make_shared<QueueOperationInfo>(token, opType);
    executor->Execute([choose = std::move(choose), info, func = std::move(func)]() mutable {
      choose()->Enqueue(info, std::move(func));
    });
    std::any value = co_await info->TaskSource().GetTask();
    if constexpr (!std::is_void_v<T>) co_return std::any_cast<T>(std::move(value));
  }

  // Arrival of an entry: it waits, and is tried alone. Its start signal resumes it synchronously
  // wherever the signal is given, without a context, so an admitted function is called on the
  // thread that admits it.
  template <class T>
  void Enqueue(const Entry& info, Function<T> func) {
    {
      std::lock_guard lock(listsMutex_);
      waiting_.push_back(info);
    }
    // Held weakly: an entry that is never admitted must not keep itself or its queue alive.
    std::weak_ptr<OperationQueue> weakQueue = Self();
    std::weak_ptr<QueueOperationInfo> weakInfo = info;
    info->waitingTaskSource_.GetTask().OnCompleted([weakQueue, weakInfo, func = std::move(func)] {
      auto self = weakQueue.lock();
      auto admitted = weakInfo.lock();
      if (self && admitted) self->Admitted(admitted, func);
    });
    TryExecute(info);
  }

  // The entry leaves the waiting list and, unless it ends cancelled at once, runs its function.
  template <class T>
  void Admitted(const Entry& info, const Function<T>& func) {
    using namespace Platform::Threading;
    RemoveFrom(waiting_, info);
    if (info->waitingTaskSource_.GetTask().IsCanceled() ||
        (GetRule(info->Type())->FastCancellation() && info->Token().IsCancellationRequested())) {
      Complete(info, Task<T>::template FromCanceled<T>());
      return;
    }
    {
      std::lock_guard lock(listsMutex_);
      runing_.push_back(info);
    }
    Task<T> running = Call(func, info->Token());
    auto context = SynchronizationContext::Current();
    auto self = Self();
    // The task's own state is held weakly: it is alive whenever its continuations run.
    std::weak_ptr<Platform::Threading::detail::TaskState<T>> state = running.State();
    running.OnCompleted([self, info, state, context] {
      Task<T> ended(state.lock());
      if (context && SynchronizationContext::Current() != context)
        context->Post([self, info, ended] { self->Finish(info, ended); });
      else
        self->Finish(info, ended);
    });
  }

  template <class T>
  static Platform::Threading::Task<T> Call(const Function<T>& func,
                                           const Platform::Threading::CancellationToken& token) {
    using namespace Platform::Threading;
    try {
      auto task = func(token);
      if (!task.IsValid()) throw Platform::Runtime::NullReferenceException("A null task was awaited.");
      return task;
    } catch (const OperationCanceledException&) {
      return Task<T>::template FromCanceled<T>();
    } catch (...) {
      return Task<T>::template FromException<T>(std::current_exception());
    }
  }

  template <class T>
  void Finish(const Entry& info, const Platform::Threading::Task<T>& ended) {
    auto self = Self();
    try {
      executor_->Execute([self, info, ended] { self->Complete(info, ended); });
    } catch (...) {
      detail::ReportUnobserved(std::current_exception());
    }
  }

  // The outcome is set before the entry leaves the running set and before the next pass.
  template <class T>
  void Complete(const Entry& info, const Platform::Threading::Task<T>& ended) {
    detail::ForwardOutcome(ended, info->taskSource_, [&ended](UntypedTaskCompletionSource& outcome) {
      if constexpr (std::is_void_v<T>)
        outcome.TrySetResult(std::any());
      else
        outcome.TrySetResult(std::any(ended.State()->Get()));
    });
    RemoveFrom(runing_, info);
    info->ReleaseLink();
    TryExecuteAll();
  }

  void RemoveFrom(std::vector<Entry>& list, const Entry& info) {
    std::lock_guard lock(listsMutex_);
    auto found = std::find(list.begin(), list.end(), info);
    if (found != list.end()) list.erase(found);
  }

  // The admission decision; the order of the steps is part of the contract.
  bool TryExecute(const Entry& info) {
    if (isPaused_) return false;
    auto rule = GetRule(info->Type());
    const TypeList awaited = rule->Await();
    if (Contains(runing_, awaited, info)) return false;
    if (Contains(waiting_, awaited, info)) return false;
    const bool canceledRuning = Cancel(runing_, rule->CancelRuning(), info);
    const bool canceledWaiting = Cancel(waiting_, rule->CancelWaiting(), info);
    if ((canceledRuning || canceledWaiting) && rule->AwaiteCancellation()) return false;
    const auto concurrency = rule->Concurrency();
    if (concurrency > 0 && Count(runing_, rule->Concurrent(), info) >= concurrency) return false;
    return Execute(info);
  }

  // Front to back; after an admission the walk starts again at the front.
  void TryExecuteAll() {
    for (std::size_t i = 0; i < waiting_.size();) {
      Entry info = waiting_[i];
      if (TryExecute(info))
        i = 0;
      else
        ++i;
    }
  }

  // An entry whose start signal was already given is not admitted twice.
  bool Execute(const Entry& info) { return info->waitingTaskSource_.TrySetResult(std::any()); }

  Platform::Threading::Task<void> Pause(bool cancelRuningTasks) {
    if (isPaused_) return Platform::Threading::Task<>::CompletedTask();
    isPaused_ = true;
    auto running = RuningOperations();
    auto ended = WhenEnded(running);
    if (cancelRuningTasks)
      QuillonAliases::TryPerformAction<Entry>(running, [this](const Entry& info) { CancelOperation(info); });
    return ended;
  }

  Platform::Threading::Task<void> Terminate() {
    IsStoped(true);
    auto running = RuningOperations();
    auto ended = WhenEnded(running);
    QuillonAliases::TryPerformAction<Entry>(running, [this](const Entry& info) { CancelOperation(info); });
    QuillonAliases::PerformAction<Entry>(WaitingOperations(),
                                         [this](const Entry& info) { CancelOperation(info); });
    return ended;
  }

  static Platform::Threading::Task<void> WhenEnded(const std::vector<Entry>& entries) {
    std::vector<UntypedTask> outcomes;
    outcomes.reserve(entries.size());
    for (const auto& info : entries) outcomes.push_back(info->taskSource_.GetTask());
    return detail::WhenAllEnded(std::move(outcomes));
  }

  // Cancels an admitted entry's token; a waiting entry with fast cancellation ends at once.
  UntypedTask CancelOperation(const Entry& info) {
    auto outcome = info->taskSource_.GetTask();
    if (outcome.IsCompleted()) return outcome;
    if (info->waitingTaskSource_.GetTask().IsCompleted() || !GetRule(info->Type())->FastCancellation())
      info->CancellationSource()->Cancel();
    else
      info->waitingTaskSource_.TrySetCanceled();
    return outcome;
  }

  static bool Matches(const Entry& info, const std::vector<TOperation>& types) {
    return std::find(types.begin(), types.end(), info->Type()) != types.end();
  }

  // The scans look only at entries ahead of `stopInfo`.
  static bool Contains(const std::vector<Entry>& arr, const TypeList& opArr, const Entry& stopInfo) {
    if (!opArr || opArr->empty()) return false;
    for (const auto& info : arr) {
      if (info == stopInfo) return false;
      if (Matches(info, *opArr)) return true;
    }
    return false;
  }

  // Collects first, then cancels: cancelling may end entries and change the lists. A token
  // callback that fails must not stop the pass, so its failure is reported and the pass goes on.
  static bool Cancel(const std::vector<Entry>& arr, const TypeList& opArr, const Entry& stopInfo) {
    if (!opArr || opArr->empty()) return false;
    std::vector<Entry> matches;
    for (const auto& info : arr) {
      if (info == stopInfo) break;
      if (Matches(info, *opArr)) matches.push_back(info);
    }
    for (const auto& info : matches) {
      if (auto source = info->CancellationSource()) {
        try {
          source->Cancel();
        } catch (...) {
          detail::ReportUnobserved(std::current_exception());
        }
      }
    }
    return !matches.empty();
  }

  // An absent type list counts every entry.
  static int Count(const std::vector<Entry>& arr, const TypeList& opArr, const Entry& stopInfo) {
    if (!opArr) return static_cast<int>(arr.size());
    int count = 0;
    for (const auto& info : arr) {
      if (info == stopInfo) break;
      if (Matches(info, *opArr)) ++count;
    }
    return count;
  }

  // The lists are changed only inside the executor; the mutex lets other threads read them.
  mutable std::mutex listsMutex_;
  std::vector<Entry> runing_;
  std::vector<Entry> waiting_;
  mutable std::mutex rulesMutex_;
  std::shared_ptr<RuleTable> rules_;
  std::atomic<bool> isPaused_;
  std::atomic<bool> isStoped_;
  std::shared_ptr<SerialExecutor> executor_;
};

}  // namespace Lumiva::Operation
