#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/runtime/MemberInfo.h"

namespace Lumiva::Extension::Attibute {

// Method descriptions are equal when their texts (return type, name and parameter types) are:
// an override equals the method it overrides, whatever class declares it.
class MethodInfoEqualityComparer {
 public:
  bool Equals(const Platform::Runtime::MethodInfo* x, const Platform::Runtime::MethodInfo* y) const;
  std::int32_t GetHashCode(const Platform::Runtime::MethodInfo* method) const;

  // So that the comparer serves as both hash and equality of unordered containers.
  bool operator()(const Platform::Runtime::MethodInfo* x,
                  const Platform::Runtime::MethodInfo* y) const {
    return Equals(x, y);
  }
  std::size_t operator()(const Platform::Runtime::MethodInfo* method) const {
    return static_cast<std::size_t>(GetHashCode(method));
  }
};

}  // namespace Lumiva::Extension::Attibute
