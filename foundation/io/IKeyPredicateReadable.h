#pragma once

#include <functional>
#include <optional>

#include "platform/runtime/Object.h"
#include "platform/threading/CancellationToken.h"
#include "platform/threading/Task.h"

namespace Lumiva::IO {

// Decides whether a source of a chain may be asked: true lets it answer, false makes it miss.
// It sees the source as an Object (null for a source that is not one), so it can test identity
// or type. An empty function accepts every source.
using SourcePredicate = std::function<bool(const Platform::Runtime::Object* source)>;

// A source that passes a filter on to the sources behind it.
template <class TKey, class TValue>
class IKeyPredicateReadable {
 public:
  virtual ~IKeyPredicateReadable() = default;
  virtual Platform::Threading::Task<TValue> GetObjectAsync(const std::optional<TKey>& key,
                                                           Platform::Threading::CancellationToken token,
                                                           SourcePredicate predicate) = 0;
};

}  // namespace Lumiva::IO
