#include "editor/workspace/ToolModelBase.h"

#include <map>

#include "platform/runtime/GlobalSlot.h"
#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Editor {

namespace {

using Registry = std::map<ToolKind, std::type_index>;

Platform::Runtime::GlobalSlot<Registry>& Classes() {
  static Platform::Runtime::GlobalSlot<Registry> slot;
  return slot;
}

}  // namespace

void ToolModelBase::Register(ToolKind kind, std::type_index type) {
  Classes().With([&](Registry& classes) { classes.insert_or_assign(kind, type); });
}

std::optional<std::type_index> ToolModelBase::ClassOf(ToolKind kind) {
  return Classes().With([&](const Registry& classes) -> std::optional<std::type_index> {
    auto found = classes.find(kind);
    if (found == classes.end()) return std::nullopt;
    return found->second;
  });
}

bool ToolModelBase::IsExactly(const ToolModelBase& tool, ToolKind kind) {
  auto type = ClassOf(kind);
  return type && *type == std::type_index(typeid(tool));
}

}  // namespace LumivaPro::Editor

PLATFORM_TYPE(LumivaPro::Editor::ToolModelBase) { type.Base<Lumiva::BindableBase>(); }
