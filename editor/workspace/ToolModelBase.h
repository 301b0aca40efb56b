#pragma once

#include <optional>
#include <typeindex>
#include <typeinfo>

#include "editor/document/ToolKind.h"
#include "shell/BindableBase.h"

namespace LumivaPro::Editor {

// The base of the editor's tool models. Each tool class registers itself as the class of its kind,
// so that a start context can pick tools by exact class: a subclass of a tool is another tool,
// even when it inherits Kind().
class ToolModelBase : public Lumiva::BindableBase {
 public:
  virtual ToolKind Kind() const = 0;

  template <class Tool>
  static void Register(ToolKind kind) {
    Register(kind, std::type_index(typeid(Tool)));
  }
  static void Register(ToolKind kind, std::type_index type);
  // The class registered for `kind`; none before its tool class registered.
  static std::optional<std::type_index> ClassOf(ToolKind kind);
  // The tool's most-derived class is the one registered for `kind`.
  static bool IsExactly(const ToolModelBase& tool, ToolKind kind);
};

}  // namespace LumivaPro::Editor
