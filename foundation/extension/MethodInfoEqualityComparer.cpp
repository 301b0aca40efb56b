/*
 * Compares and hashes method descriptions by their text alone, so two that compare equal also hash
 * alike, as unordered containers require.
 */
#include "foundation/extension/MethodInfoEqualityComparer.h"

#include <functional>
#include <string>

#include "platform/runtime/Exceptions.h"

namespace Lumiva::Extension::Attibute {

bool MethodInfoEqualityComparer::Equals(const Platform::Runtime::MethodInfo* x,
                                        const Platform::Runtime::MethodInfo* y) const {
  if (x == y) return true;
  if (!x || !y) return false;
  return x->ToString() == y->ToString();
}

std::int32_t MethodInfoEqualityComparer::GetHashCode(
    const Platform::Runtime::MethodInfo* method) const {
  // Equals accepts null, but here there is no text to hash, so null throws.
  if (!method) throw Platform::Runtime::ArgumentNullException("obj");
  return static_cast<std::int32_t>(std::hash<std::string>()(method->ToString()));
}

}  // namespace Lumiva::Extension::Attibute
