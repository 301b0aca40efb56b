#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/runtime/MemberInfo.h"
#include "platform/runtime/Type.h"

namespace Platform::Runtime::detail {

// What a registration records about one type. The description runs on first use, so that
// registrations in different files never depend on the order of static initialisation.
struct TypeData {
  using Describe = void (*)(TypeData&);

  TypeData(std::type_index id, std::string name, TypeKind kind, Describe describe)
      : id(id), name(std::move(name)), kind(kind), describe(describe) {}

  std::type_index id;
  std::string name;
  TypeKind kind;
  Describe describe;
  mutable std::once_flag described;

  std::optional<std::type_index> base;
  std::vector<std::type_index> interfaces;
  AttributeList attributes;
  std::vector<std::unique_ptr<FieldInfo>> fields;
  std::vector<std::unique_ptr<PropertyInfo>> properties;
  std::vector<std::unique_ptr<MethodInfo>> methods;
  std::vector<std::unique_ptr<EnumMember>> enumMembers;
  std::function<std::shared_ptr<Object>()> factory;
  // Answers member names the lists above do not hold; nullopt when it knows none either.
  std::function<std::optional<Value>(const Object&, std::string_view)> memberResolver;
  bool (*isInstance)(const Object&) = nullptr;
};

// Adds a type to the process-wide registry; returns true so that it can initialise a static.
bool RegisterType(std::type_index id, TypeKind kind, TypeData::Describe describe);

}  // namespace Platform::Runtime::detail
