/*
 * Switches the editor to eraser mode and returns an already completed task, as there is nothing to
 * wait for.
 */
#include "editor/workspace/commands/BrushCommand.h"

#include "editor/workspace/EditorViewModel.h"

namespace LumivaPro::Editor {

Platform::Threading::Task<> BrushCommand::HandleCommand(std::shared_ptr<EditorViewModel> editor) {
  editor->CurrentMode(Modes::EraserMode);
  return Platform::Threading::TaskFactory::CompletedTask();
}

}  // namespace LumivaPro::Editor
