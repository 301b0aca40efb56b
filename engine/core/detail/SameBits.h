#pragma once

#include <cstring>
#include <type_traits>

namespace Inkora {

// Equal to the last bit: a setter given the value it holds changes nothing, while 0 and −0, or
// two different NaNs, still count as changes.
template <class T>
bool SameBits(const T& a, const T& b) {
  static_assert(std::is_trivially_copyable_v<T>);
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace Inkora
