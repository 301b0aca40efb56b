#pragma once

#include <memory>
#include <optional>
#include <type_traits>

#include "foundation/operation/OperationInfo.h"

namespace Lumiva::Operation {

template <class TKey, class TStatus = OperationInfo>
class IKeyOperationManager;

// The status lookup by key of running keyed operations. Every manager, whatever its status type,
// is also a manager of plain OperationInfo, so an outer node can look at any inner source.
template <class TKey>
class IKeyOperationManager<TKey, OperationInfo> {
 public:
  virtual ~IKeyOperationManager() = default;

  // The status of the key's running operation, or null (also for a null key).
  std::shared_ptr<OperationInfo> GetOperationInfo(const std::optional<TKey>& key) const {
    return GetOperationStatus(key);
  }

 protected:
  // Implementers of IKeyOperationManager<TKey, TStatus> return a TStatus or null.
  virtual std::shared_ptr<OperationInfo> GetOperationStatus(const std::optional<TKey>& key) const = 0;
};

template <class TKey, class TStatus>
class IKeyOperationManager : public IKeyOperationManager<TKey, OperationInfo> {
  static_assert(std::is_base_of_v<OperationInfo, TStatus>, "a status derives from OperationInfo");

 public:
  std::shared_ptr<TStatus> GetOperationInfo(const std::optional<TKey>& key) const {
    return std::static_pointer_cast<TStatus>(this->GetOperationStatus(key));
  }
};

}  // namespace Lumiva::Operation
