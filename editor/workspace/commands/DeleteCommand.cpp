/*
 * Has the document remove its current sprite; with none selected it does nothing, and either way
 * the returned task is already complete.
 */
#include "editor/workspace/commands/DeleteCommand.h"

#include "editor/document/SpritesModel.h"
#include "editor/workspace/EditorViewModel.h"

namespace LumivaPro::Editor {

Platform::Threading::Task<> DeleteCommand::HandleCommand(std::shared_ptr<EditorViewModel> editor) {
  if (const auto sprite = editor->SpritesModel()->CurrentSprite()) editor->SpritesModel()->Remove(sprite);
  return Platform::Threading::TaskFactory::CompletedTask();
}

}  // namespace LumivaPro::Editor
