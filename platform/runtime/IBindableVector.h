#pragma once

#include <cstddef>

#include "platform/runtime/Value.h"

namespace Platform::Runtime {

// Read access to a list whatever its item type, for views that show any list of items.
class IBindableVector {
 public:
  virtual ~IBindableVector() = default;
  virtual std::size_t Size() const = 0;
  // Fails with an argument-out-of-range error past the end.
  virtual Value GetAt(std::size_t index) const = 0;
  // Moves one item, for views that let the user reorder; false for a list that cannot, or for an
  // index past the end (nothing moves then).
  virtual bool TryMove(std::size_t /*oldIndex*/, std::size_t /*newIndex*/) { return false; }
};

}  // namespace Platform::Runtime
