/*
 * Starts an editor visit from the full tool list. Start stores the selection made by the derived
 * context's SelectTools, then looks for the tool to open with in the whole list, so that tool need
 * not be among those offered. Both steps match tools by exact class.
 */
#include "editor/workspace/StartContext.h"

#include <algorithm>

#include "platform/runtime/Exceptions.h"

namespace LumivaPro::EditorStartedContext::Contexts {

using Editor::ToolKind;
using Editor::ToolModelBase;

void StartContext::Start(std::shared_ptr<const ToolList> tools) {
  if (!tools) throw Platform::Runtime::ArgumentNullException("tools");
  availableTools_ = SelectTools(tools);
  SetSelectedTool(tools);
}

void StartContext::SetSelectedTool(const std::shared_ptr<const ToolList>& tools) {
  if (!tools) throw Platform::Runtime::ArgumentNullException("tools");
  if (selectedToolType_) {
    for (const auto& tool : *tools) {
      // Null entries are skipped, and the first of several matches wins. selectedTool_ is written
      // only here, so a failed search leaves its earlier value.
      if (tool && ToolModelBase::IsExactly(*tool, *selectedToolType_)) {
        selectedTool_ = tool;
        return;
      }
    }
  }
  throw Platform::Runtime::InvalidOperationException(
      selectedToolType_ ? "No tool of class " + Editor::ToString(*selectedToolType_) + " to select."
                        : std::string("No tool class to select."));
}

ToolSelection StartContext::ToolsOf(std::shared_ptr<const ToolList> tools, std::vector<ToolKind> kinds) {
  // The lambda owns the kinds, so the predicate stays valid after this call returns.
  return ToolSelection(std::move(tools), [kinds = std::move(kinds)](const ToolModelBase& tool) {
    return std::any_of(kinds.begin(), kinds.end(), [&](ToolKind kind) { return ToolModelBase::IsExactly(tool, kind); });
  });
}

ToolSelection StartContext::SelectedTools(std::shared_ptr<const ToolList> tools) const {
  // With no class set the list of kinds is empty, any_of gives false, and no tool is offered.
  return ToolsOf(std::move(tools), selectedToolType_ ? std::vector<ToolKind>{*selectedToolType_} : std::vector<ToolKind>{});
}

}  // namespace LumivaPro::EditorStartedContext::Contexts
