/*
 * Holds the process-wide table of registered properties and hands out references that stay valid.
 * Add checks the name and default, then under one lock stores the property, indexes it by owner
 * and name, and lists it if it inherits. Find climbs from a type through its bases, taking the
 * lock afresh at each step.
 */
#include "platform/ui/core/DependencyProperty.h"

#include <map>
#include <memory>
#include <mutex>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Type.h"

namespace Platform::UI {

namespace {

// `properties` owns the objects, and the other two members borrow them. Each sits behind its own
// pointer, so growth of the vector never moves one that was handed out.
struct Registry {
  std::mutex mutex;
  std::vector<std::unique_ptr<DependencyProperty>> properties;
  std::map<std::pair<std::type_index, std::string>, const DependencyProperty*, std::less<>> byName;
  std::vector<const DependencyProperty*> inheritable;

  // Never destroyed: elements destroyed at exit may still read their properties.
  static Registry& Instance() {
    static auto* registry = new Registry();
    return *registry;
  }
};

}  // namespace

DependencyProperty::DependencyProperty(std::string name, std::type_index ownerType,
                                       std::type_index propertyType, Validator accepts,
                                       PropertyMetadata metadata, bool attached, std::size_t index)
    : name_(std::move(name)),
      ownerType_(ownerType),
      propertyType_(propertyType),
      accepts_(accepts),
      metadata_(std::move(metadata)),
      attached_(attached),
      index_(index) {}

const DependencyProperty& DependencyProperty::Add(std::string name, std::type_index ownerType,
                                                  std::type_index propertyType, Validator accepts,
                                                  PropertyMetadata metadata, Carrier carrier) {
  if (name.empty()) throw Runtime::ArgumentException("A property needs a name.", "name");
  // Value types with a default constructor had an empty default filled in by DefaultOf, so this
  // catches a default of the wrong type.
  if (!accepts(metadata.DefaultValue))
    throw Runtime::ArgumentException("The default value of '" + name + "' is not of the property's type.",
                                     "metadata");
  auto& registry = Registry::Instance();
  std::lock_guard lock(registry.mutex);
  // Copies the name, which is still needed in the error below and is then moved into the property.
  auto key = std::make_pair(ownerType, name);
  if (registry.byName.contains(key))
    throw Runtime::ArgumentException("The property '" + name + "' is already registered for its owner.",
                                     "name");
  // The count is read before the new element is added, so the first property gets index 0 and each
  // index equals its position.
  registry.properties.push_back(std::unique_ptr<DependencyProperty>(new DependencyProperty(
      std::move(name), ownerType, propertyType, accepts, std::move(metadata), carrier == Carrier::AnyObject,
      registry.properties.size())));
  const auto* property = registry.properties.back().get();
  registry.byName.emplace(std::move(key), property);
  if (property->Inherits()) registry.inheritable.push_back(property);
  return *property;
}

// The type itself is searched before its bases, so a property registered on a derived type hides a
// base's property of the same name.
const DependencyProperty* DependencyProperty::Find(const Runtime::Type& ownerType, std::string_view name) {
  auto& registry = Registry::Instance();
  for (Runtime::Type type = ownerType; type;) {
    // Reading the base runs the type's registration first, which registers its properties; the
    // registry lock is not held then, as a registration registers properties itself.
    Runtime::Type base = type.BaseType();
    {
      std::lock_guard lock(registry.mutex);
      auto found = registry.byName.find(std::make_pair(type.Id(), std::string(name)));
      if (found != registry.byName.end()) return found->second;
    }
    type = base;
  }
  return nullptr;
}

// Returns a copy, so callers can loop without the lock while callbacks register more properties.
std::vector<const DependencyProperty*> DependencyProperty::InheritableProperties() {
  auto& registry = Registry::Instance();
  std::lock_guard lock(registry.mutex);
  return registry.inheritable;
}

}  // namespace Platform::UI
