/*
 * Looks up a command's caption and finds a tool by kind in the tool box; a caption key without
 * localized text is shown as it stands.
 */
#include "editor/workspace/commands/CommandBase.h"

#include "editor/workspace/EditorViewModel.h"
#include "editor/workspace/ToolBoxViewModel.h"
#include "strings/LocalizedStrings.h"

namespace LumivaPro::Editor {

std::string CommandBase::Title() const {
  return LocalizeRes::LocalizedStrings::GetLocalizedResourceByKey(titleKey_).value_or(titleKey_);
}

std::shared_ptr<ToolModelBase> CommandBase::FirstToolOfType(EditorViewModel& editor, ToolType type) {
  // Entries may be null, so each is tested before its type is read.
  for (const auto& tool : *editor.ToolBoxViewModel()->AllTools())
    if (tool && tool->ToolType() == type) return tool;
  return nullptr;
}

}  // namespace LumivaPro::Editor
