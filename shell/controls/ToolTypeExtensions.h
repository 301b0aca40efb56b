#pragma once

#include <optional>
#include <string>
#include <type_traits>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Type.h"
#include "shell/ToolType.h"
#include "shell/controls/ToolTypeHiddenTagInfoAttribute.h"

namespace LumivaPro::CustomAtributes::HiddenTags {

class ToolTypeEnumExtensions final {
 public:
  ToolTypeEnumExtensions() = delete;

  // The one attribute of type A on the member `value` names; null when there is none or the value
  // names no member. Two or more fail as a single-element query does.
  template <class A, class E>
    requires std::is_enum_v<E>
  static const A* GetAttribute(E value) {
    auto type = Platform::Runtime::Type::Of<E>();
    const auto* member = type ? type.GetEnumMember(Platform::Runtime::EnumMemberName(value)) : nullptr;
    if (!member) return nullptr;
    auto matches = member->template GetCustomAttributes<A>();
    if (matches.size() > 1)
      throw Platform::Runtime::InvalidOperationException("Sequence contains more than one matching element");
    return matches.empty() ? nullptr : matches.front();
  }
};

class ToolTypeExtensions final {
 public:
  ToolTypeExtensions() = delete;

  // Nothing for None, which carries no tag.
  static std::optional<std::string> GetHiddenTag(LumivaPro::Editor::ToolType member);
};

}  // namespace LumivaPro::CustomAtributes::HiddenTags
