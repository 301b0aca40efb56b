/*
 * Describes boxed values by type and compares them for equality.
 */
#include "platform/runtime/Value.h"

namespace Platform::Runtime {

std::string Value::TypeName() const {
  return IsEmpty() ? std::string("null") : DemangledName(value_.type());
}

bool operator==(const Value& a, const Value& b) {
  if (a.IsEmpty() || b.IsEmpty()) return a.IsEmpty() && b.IsEmpty();
  // Without operator== the stored type leaves equals_ null, so even two copies compare unequal.
  if (a.value_.type() != b.value_.type() || !a.equals_) return false;
  return a.equals_(a.value_, b.value_);
}

}  // namespace Platform::Runtime
