#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Object.h"
#include "platform/runtime/Type.h"
#include "platform/runtime/Value.h"

namespace LumivaPro::DataTemplateSelectors {

// A class that a selector's rule names by the full name under which it registers for reflection,
// so that a selector never includes a class above its own folder. The name is looked up once, at
// first use; a name that nothing registered under matches nothing, and the rule stays silent
// until its class lands. A test also matches derived classes. Properties of classes that other
// subsystems build are read through their registered accessors, by name.
//
// Define each one at namespace scope: every named class of the process is then listed by All(),
// which the linkage test checks against the registry.
class NamedClass {
 public:
  explicit NamedClass(std::string name, std::vector<std::string> propertiesReadByName = {});
  ~NamedClass();
  NamedClass(const NamedClass&) = delete;
  NamedClass& operator=(const NamedClass&) = delete;

  const std::string& Name() const noexcept { return name_; }
  const std::vector<std::string>& PropertiesReadByName() const noexcept { return properties_; }

  bool Matches(const Platform::Runtime::Object& object) const;
  // The item's object when it is of the class; null for any other item, a null item included.
  const Platform::Runtime::Object* Match(const Platform::Runtime::Value& item) const;
  // One of PropertiesReadByName() of an object of the class. Null when the class or the
  // property is not registered, or when reading it fails.
  Platform::Runtime::Value Read(const Platform::Runtime::Object& object, std::string_view property) const;

  // Every named class of every selector in the process, in no particular order.
  static std::vector<const NamedClass*> All();

 private:
  struct Resolved {
    Platform::Runtime::Type type;
    std::vector<const Platform::Runtime::PropertyInfo*> properties;
  };
  const Resolved& Resolve() const;

  std::string name_;
  std::vector<std::string> properties_;
  mutable std::once_flag once_;
  mutable Resolved resolved_;
};

// The object a list item holds; null for a null item or a value that is no object (a text).
const Platform::Runtime::Object* ObjectOf(const Platform::Runtime::Value& item) noexcept;

}  // namespace LumivaPro::DataTemplateSelectors
