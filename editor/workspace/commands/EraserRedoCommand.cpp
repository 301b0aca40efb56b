/*
 * Hands the redo to the editor's eraser tool without looking at the current sprite, and returns an
 * already completed task.
 */
#include "editor/workspace/commands/EraserRedoCommand.h"

#include "editor/document/plugins/PluginTools.h"
#include "editor/workspace/EditorViewModel.h"

namespace LumivaPro::Editor {

Platform::Threading::Task<> EraserRedoCommand::HandleCommand(std::shared_ptr<EditorViewModel> editor) {
  editor->PluginTools()->EraserTool()->Redo();
  return Platform::Threading::TaskFactory::CompletedTask();
}

}  // namespace LumivaPro::Editor
