#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/runtime/Value.h"
#include "platform/ui/core/PropertyMetadata.h"

namespace Platform::Runtime {
class Type;
}

namespace Platform::UI {

// The identity of a property whose value an object stores in its dependency-property store:
// name, value type, owner type, default and change callback. Properties live as long as the
// process. Register one in a function-local static of its owner's accessor,
//
//   const DependencyProperty& Sample::CountProperty() {
//     static const auto& property = DependencyProperty::Register<int>(
//         "Count", typeid(Sample), PropertyMetadata(0, &Sample::OnCountChanged));
//     return property;
//   }
//
// and touch the accessor in the owner's type registration (TypeRegistration.h), so that markup
// can find the property by name once it knows the type.
class DependencyProperty {
 public:
  DependencyProperty(const DependencyProperty&) = delete;
  DependencyProperty& operator=(const DependencyProperty&) = delete;

  // T is the value type: a value type, std::optional<U>, std::shared_ptr<U> of an Object class,
  // or Runtime::Value for any value. An empty default of a value type becomes T{}. The same owner
  // and name twice fails with an argument error.
  template <class T>
  static const DependencyProperty& Register(std::string name, std::type_index ownerType,
                                            PropertyMetadata metadata = {}) {
    return Add(std::move(name), ownerType, typeid(T), &Accepts<T>, DefaultOf<T>(std::move(metadata)), Carrier::Owner);
  }
  // A property that any object can carry, such as Grid.Row: the owner only names it.
  template <class T>
  static const DependencyProperty& RegisterAttached(std::string name, std::type_index ownerType,
                                                    PropertyMetadata metadata = {}) {
    return Add(std::move(name), ownerType, typeid(T), &Accepts<T>, DefaultOf<T>(std::move(metadata)), Carrier::AnyObject);
  }

  // The property `name` of `ownerType` or of one of its bases; null when there is none.
  static const DependencyProperty* Find(const Runtime::Type& ownerType, std::string_view name);
  // Properties whose values flow down the tree.
  static std::vector<const DependencyProperty*> InheritableProperties();

  const std::string& Name() const noexcept { return name_; }
  std::type_index OwnerType() const noexcept { return ownerType_; }
  std::type_index PropertyType() const noexcept { return propertyType_; }
  bool IsAttached() const noexcept { return attached_; }
  const PropertyMetadata& Metadata() const noexcept { return metadata_; }
  const Runtime::Value& DefaultValue() const noexcept { return metadata_.DefaultValue; }
  bool Inherits() const noexcept { return HasFlag(metadata_.Options, PropertyOptions::Inherits); }
  // Dense, from 0, in registration order: a key for per-object stores.
  std::size_t Index() const noexcept { return index_; }
  // Whether `value` may be stored: of the property's type, or null where the type allows it.
  bool IsValidValue(const Runtime::Value& value) const { return accepts_(value); }

 private:
  using Validator = bool (*)(const Runtime::Value&);

  template <class T>
  struct IsSharedPointer : std::false_type {};
  template <class T>
  struct IsSharedPointer<std::shared_ptr<T>> : std::true_type {};

  DependencyProperty(std::string name, std::type_index ownerType, std::type_index propertyType,
                     Validator accepts, PropertyMetadata metadata, bool attached, std::size_t index);

  // Who may carry the property: its owner's instances, or any object (an attached property).
  enum class Carrier { Owner, AnyObject };
  static const DependencyProperty& Add(std::string name, std::type_index ownerType,
                                       std::type_index propertyType, Validator accepts,
                                       PropertyMetadata metadata, Carrier carrier);

  template <class T>
  static bool Accepts(const Runtime::Value& value) {
    if constexpr (std::is_same_v<T, Runtime::Value>) {
      return true;
    } else if constexpr (Runtime::detail::IsOptional<T>::value) {
      return value.IsEmpty() || value.Is<typename T::value_type>();
    } else if constexpr (IsSharedPointer<T>::value) {
      return value.IsEmpty() || value.Is<T>();
    } else {
      return value.Is<T>();
    }
  }

  template <class T>
  static PropertyMetadata DefaultOf(PropertyMetadata metadata) {
    if constexpr (!std::is_same_v<T, Runtime::Value> && !Runtime::detail::IsOptional<T>::value &&
                  !IsSharedPointer<T>::value && std::is_default_constructible_v<T>) {
      if (metadata.DefaultValue.IsEmpty()) metadata.DefaultValue = T{};
    }
    return metadata;
  }

  std::string name_;
  std::type_index ownerType_;
  std::type_index propertyType_;
  Validator accepts_;
  PropertyMetadata metadata_;
  bool attached_;
  std::size_t index_;
};

}  // namespace Platform::UI
