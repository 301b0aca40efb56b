#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/runtime/Object.h"

namespace Lumiva::Operation {

// What an entry of one operation type waits for, cancels and how many may run at once. Queues on
// several threads read a rule while its owner may still change it, so every member is guarded.
template <class TOperation>
class OperationRule : public Platform::Runtime::Object {
 public:
  // Absent (nullopt) and empty behave alike, except that an absent Concurrent counts every entry.
  using TypeList = std::optional<std::vector<TOperation>>;

  OperationRule() { ResetRule(); }

  void ResetRule() {
    std::lock_guard lock(mutex_);
    cancelWaiting_.reset();
    cancelRuning_.reset();
    awaiteCancellation_ = true;
    fastCancellation_ = false;
    await_.reset();
    concurrency_ = 1;
    concurrent_.reset();
  }

  TypeList CancelWaiting() const { return Get(cancelWaiting_); }
  void CancelWaiting(TypeList value) { Set(cancelWaiting_, std::move(value)); }
  TypeList CancelRuning() const { return Get(cancelRuning_); }
  void CancelRuning(TypeList value) { Set(cancelRuning_, std::move(value)); }
  bool AwaiteCancellation() const { return Get(awaiteCancellation_); }
  void AwaiteCancellation(bool value) { Set(awaiteCancellation_, value); }
  bool FastCancellation() const { return Get(fastCancellation_); }
  void FastCancellation(bool value) { Set(fastCancellation_, value); }
  TypeList Await() const { return Get(await_); }
  void Await(TypeList value) { Set(await_, std::move(value)); }
  // 0 or less: no limit.
  std::int32_t Concurrency() const { return Get(concurrency_); }
  void Concurrency(std::int32_t value) { Set(concurrency_, value); }
  TypeList Concurrent() const { return Get(concurrent_); }
  void Concurrent(TypeList value) { Set(concurrent_, std::move(value)); }

 private:
  template <class V>
  V Get(const V& member) const {
    std::lock_guard lock(mutex_);
    return member;
  }
  template <class V>
  void Set(V& member, V value) {
    std::lock_guard lock(mutex_);
    member = std::move(value);
  }

  mutable std::mutex mutex_;
  TypeList cancelWaiting_;
  TypeList cancelRuning_;
  bool awaiteCancellation_ = true;
  bool fastCancellation_ = false;
  TypeList await_;
  std::int32_t concurrency_ = 1;
  TypeList concurrent_;
};

// The rules by operation type. One table may be shared by many queues (a keyed queue hands its
// own to every queue it creates), so a rule created through any of them holds for all.
template <class TOperation>
class OperationRuleTable : public Platform::Runtime::Object {
 public:
  // The rule of `opType`, added with the default values on first use.
  std::shared_ptr<OperationRule<TOperation>> GetRule(TOperation opType) {
    std::lock_guard lock(mutex_);
    auto& rule = rules_[opType];
    if (!rule) rule = std::make_shared<OperationRule<TOperation>>();
    return rule;
  }

  std::size_t Count() const {
    std::lock_guard lock(mutex_);
    return rules_.size();
  }

 private:
  mutable std::mutex mutex_;
  std::unordered_map<TOperation, std::shared_ptr<OperationRule<TOperation>>> rules_;
};

}  // namespace Lumiva::Operation
