/*
 * Passes the request straight to the document's UnGroup without checking for a group first, and
 * returns a completed task.
 */
#include "editor/workspace/commands/UnGroupCommand.h"

#include "editor/document/SpritesModel.h"
#include "editor/workspace/EditorViewModel.h"

namespace LumivaPro::Editor {

Platform::Threading::Task<> UnGroupCommand::HandleCommand(std::shared_ptr<EditorViewModel> editor) {
  editor->SpritesModel()->UnGroup();
  return Platform::Threading::TaskFactory::CompletedTask();
}

}  // namespace LumivaPro::Editor
