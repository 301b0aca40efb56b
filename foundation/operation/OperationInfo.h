#pragma once

#include <optional>

#include "platform/runtime/Object.h"
#include "platform/threading/CancellationToken.h"

namespace Lumiva::Operation {

// A cancellable status record: the base of queue entries and of every per-key status.
// The source is set before the record is shared with other threads.
class OperationInfo : public Platform::Runtime::Object {
 public:
  OperationInfo() = default;

  std::optional<Platform::Threading::CancellationTokenSource> CancellationSource() const {
    return cancellationSource_;
  }
  void CancellationSource(std::optional<Platform::Threading::CancellationTokenSource> value) {
    cancellationSource_ = std::move(value);
  }
  bool CanBeCanceled() const { return cancellationSource_.has_value(); }

 private:
  std::optional<Platform::Threading::CancellationTokenSource> cancellationSource_;
};

}  // namespace Lumiva::Operation
