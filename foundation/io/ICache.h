#pragma once

#include <vector>

#include "foundation/io/IKeyReadable.h"
#include "foundation/io/IKeyWritable.h"

namespace Lumiva::IO {

// A readable and writable source that can list its keys.
template <class TKey, class TValue>
class ICache : public IKeyReadable<TKey, TValue>, public IKeyWritable<TKey, TValue> {
 public:
  virtual Platform::Threading::Task<std::vector<TKey>> AllKeysAsync() = 0;
};

}  // namespace Lumiva::IO
