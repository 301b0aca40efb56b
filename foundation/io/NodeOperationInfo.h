#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "foundation/operation/OperationInfo.h"
#include "platform/runtime/Value.h"

namespace Lumiva::IO {

template <class... T>
class Node;

enum class NodeOperationState : std::int32_t {
  ReadingFromSource = 0,
  ReadingFromSecondarySource = 1,
  WritingToSource = 2,
  FinalizingReadingFromSource = 3,
};

// Where a node's running request is, with the status of the source it works on, so a caller can
// follow a request down a chain. The request writes it while any thread may read it (and refresh
// InnerInfo through the node), hence the atomics and the lock.
class NodeOperationInfo : public Operation::OperationInfo {
 public:
  NodeOperationInfo() = default;

  NodeOperationState State() const { return state_.load(); }
  std::shared_ptr<Operation::OperationInfo> InnerInfo() const {
    std::lock_guard lock(mutex_);
    return innerInfo_;
  }
  // The node's key, boxed; set when the request starts storing into the write source.
  Platform::Runtime::Value Key() const {
    std::lock_guard lock(mutex_);
    return key_;
  }
  // The secondary key, boxed; set when the request starts reading the secondary source.
  Platform::Runtime::Value Key2() const {
    std::lock_guard lock(mutex_);
    return key2_;
  }

 private:
  template <class...>
  friend class Node;

  void State(NodeOperationState value) { state_.store(value); }
  void InnerInfo(std::shared_ptr<Operation::OperationInfo> value) {
    std::lock_guard lock(mutex_);
    innerInfo_ = std::move(value);
  }
  void Key(Platform::Runtime::Value value) {
    std::lock_guard lock(mutex_);
    key_ = std::move(value);
  }
  void Key2(Platform::Runtime::Value value) {
    std::lock_guard lock(mutex_);
    key2_ = std::move(value);
  }

  std::atomic<NodeOperationState> state_{NodeOperationState::ReadingFromSource};
  mutable std::mutex mutex_;
  std::shared_ptr<Operation::OperationInfo> innerInfo_;
  Platform::Runtime::Value key_;
  Platform::Runtime::Value key2_;
};

}  // namespace Lumiva::IO
