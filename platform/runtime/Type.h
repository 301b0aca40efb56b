#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/runtime/Attribute.h"
#include "platform/runtime/MemberInfo.h"
#include "platform/runtime/Object.h"

namespace Platform::Runtime {

enum class TypeKind { Class, Interface, Enum };

// A registered type (see TypeBuilder.h for registering one). Its name is the fully qualified C++
// name, "Lumiva::ActionSystem::ActionExecuter". A default Type is "no type": the answer for a
// type that was never registered. Member lists run from the type itself to its root base.
class Type {
 public:
  Type() noexcept = default;

  template <class T>
  static Type Of() {
    return Of(std::type_index(typeid(T)));
  }
  static Type Of(std::type_index id);
  // The run-time (most derived) type of `object`; no type when that class is not registered.
  static Type Of(const Object& object);
  static Type FindByName(std::string_view name);
  // Readable text of any C++ type: the registered name, or the demangled one.
  static std::string NameOf(std::type_index id);

  explicit operator bool() const noexcept { return data_ != nullptr; }
  friend bool operator==(Type, Type) noexcept = default;

  const std::string& Name() const;
  // The name as markup writes it: "Lumiva.ActionSystem.ActionExecuter".
  std::string FullName() const;
  // The name without its namespaces.
  std::string_view ShortName() const;
  std::type_index Id() const;
  TypeKind Kind() const;
  bool IsEnum() const { return Kind() == TypeKind::Enum; }
  bool IsInterface() const { return Kind() == TypeKind::Interface; }

  // No type for a root class, an interface or an enumeration.
  Type BaseType() const;
  // Every interface the type implements, its bases' and the interfaces' own bases included.
  std::vector<Type> Interfaces() const;
  // True when `other` is this type, derives from it or implements it.
  bool IsAssignableFrom(Type other) const;
  // True when `object` is this type, or of a class derived from it or implementing it, whether
  // or not its own class is registered.
  bool IsInstanceOfType(const Object& object) const;

  bool CanCreateInstance() const;
  // A new instance from the type's factory; fails with not-supported when it has none.
  std::shared_ptr<Object> CreateInstance() const;

  const AttributeList& DeclaredAttributes() const;
  template <class A>
  const A* GetCustomAttribute(bool inherit = true) const {
    for (Type type = *this; type; type = inherit ? type.BaseType() : Type()) {
      if (auto found = detail::FirstAttribute<A>(type.DeclaredAttributes())) return found;
    }
    return nullptr;
  }

  std::vector<const FieldInfo*> DeclaredFields() const;
  // Declared and inherited, public or not.
  std::vector<const FieldInfo*> GetFields() const;
  const FieldInfo* GetField(std::string_view name) const;

  std::vector<const PropertyInfo*> DeclaredProperties() const;
  // Declared and inherited; a property redeclared by a derived class is listed once.
  std::vector<const PropertyInfo*> GetProperties() const;
  const PropertyInfo* GetProperty(std::string_view name) const;

  // The names of GetProperties(), in that order.
  std::vector<std::string> MemberNames() const;
  // A value by member name on `target` (of this type): a registered property, else what the
  // type's resolver (or its nearest base's) answers for that name; nullopt when neither knows it.
  std::optional<Value> ResolveMember(const Object& target, std::string_view name) const;
  bool HasMemberResolver() const;

  std::vector<const MethodInfo*> DeclaredMethods() const;
  // Declared and inherited; an inherited method with the text of one already listed (an
  // override) is left out.
  std::vector<const MethodInfo*> GetMethods() const;
  // The overloads of `name` among GetMethods().
  std::vector<const MethodInfo*> GetMethods(std::string_view name) const;

  std::vector<const EnumMember*> EnumMembers() const;
  const EnumMember* GetEnumMember(std::string_view name) const;
  // The first member with that value.
  const EnumMember* GetEnumMember(std::int64_t number) const;

  std::size_t Hash() const noexcept { return std::hash<const void*>()(data_); }

 private:
  explicit Type(const detail::TypeData* data) noexcept : data_(data) {}
  const detail::TypeData& Data() const;

  const detail::TypeData* data_ = nullptr;
  friend class MemberInfo;
};

template <class E>
  requires std::is_enum_v<E>
const EnumMember* EnumMemberOf(E value) {
  Type type = Type::Of<E>();
  return type ? type.GetEnumMember(static_cast<std::int64_t>(value)) : nullptr;
}

// The member of a registered enumeration named exactly `name`; nullopt for any other text.
template <class E>
  requires std::is_enum_v<E>
std::optional<E> ParseEnumMember(std::string_view name) {
  Type type = Type::Of<E>();
  const EnumMember* member = type ? type.GetEnumMember(name) : nullptr;
  if (!member) return std::nullopt;
  return static_cast<E>(member->Number());
}

// The name of a registered enumeration's member; "" for a value that is no member.
template <class E>
  requires std::is_enum_v<E>
std::string EnumMemberName(E value) {
  const EnumMember* member = EnumMemberOf(value);
  return member ? member->Name() : std::string();
}

}  // namespace Platform::Runtime

template <>
struct std::hash<Platform::Runtime::Type> {
  std::size_t operator()(Platform::Runtime::Type type) const noexcept { return type.Hash(); }
};
