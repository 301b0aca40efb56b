#pragma once

#include <cstdint>

#include "foundation/operation/OperationInfo.h"

namespace Lumiva::IO {

// The status of a disk cache's running operation on a key.
class DiskCacheOperation : public Operation::OperationInfo {
 public:
  // Write and Read have ordering rules; System has none and no operation uses it.
  enum class OperationType : std::int32_t { Write = 0, Read = 1, System = 2 };

  DiskCacheOperation() = default;

  // The cache never sets it, so it reads Write.
  OperationType Type() const { return type_; }
  void Type(OperationType value) { type_ = value; }

 private:
  OperationType type_ = OperationType::Write;
};

}  // namespace Lumiva::IO
