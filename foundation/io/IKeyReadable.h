#pragma once

#include <optional>

#include "platform/threading/CancellationToken.h"
#include "platform/threading/Task.h"

namespace Lumiva::IO {

// A source of values by key. A key it does not have gives the default value (null), not an
// error. A null key is an absent one.
template <class TKey, class TValue>
class IKeyReadable {
 public:
  virtual ~IKeyReadable() = default;
  virtual Platform::Threading::Task<TValue> GetObjectAsync(const std::optional<TKey>& key,
                                                           Platform::Threading::CancellationToken token) = 0;
};

}  // namespace Lumiva::IO
