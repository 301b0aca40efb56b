/*
 * Declares the asynchronous write half of a cache, which ICache joins with the read half; the key
 * may be absent and the call yields no result.
 */
#pragma once

#include <optional>

#include "platform/threading/CancellationToken.h"
#include "platform/threading/Task.h"

namespace Lumiva::IO {

// A store of values by key.
template <class TKey, class TValue>
class IKeyWritable {
 public:
  virtual ~IKeyWritable() = default;
  virtual Platform::Threading::Task<void> SetObjectAsync(const std::optional<TKey>& key, TValue value,
                                                         Platform::Threading::CancellationToken token) = 0;
};

}  // namespace Lumiva::IO
