#pragma once

#include <memory>
#include <vector>

namespace Platform::Runtime {

// Base of the markers that registrations attach to types, fields, properties, methods and enum
// members. An attribute is an immutable value; lookups match it by class with dynamic_cast.
class Attribute {
 public:
  virtual ~Attribute();
};

using AttributeList = std::vector<std::shared_ptr<const Attribute>>;

namespace detail {
template <class A>
const A* FirstAttribute(const AttributeList& attributes) {
  for (const auto& attribute : attributes)
    if (auto match = dynamic_cast<const A*>(attribute.get())) return match;
  return nullptr;
}

template <class A>
std::vector<const A*> AllAttributes(const AttributeList& attributes) {
  std::vector<const A*> matches;
  for (const auto& attribute : attributes)
    if (auto match = dynamic_cast<const A*>(attribute.get())) matches.push_back(match);
  return matches;
}
}  // namespace detail

}  // namespace Platform::Runtime
