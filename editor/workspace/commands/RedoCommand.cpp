/*
 * Redoes one step on the current sprite if it is a brush sprite; for another kind, or no sprite,
 * the cast gives null and nothing happens.
 */
#include "editor/workspace/commands/RedoCommand.h"

#include "editor/document/BrushSpriteViewModel.h"
#include "editor/document/SpritesModel.h"
#include "editor/workspace/EditorViewModel.h"

namespace LumivaPro::Editor {

Platform::Threading::Task<> RedoCommand::HandleCommand(std::shared_ptr<EditorViewModel> editor) {
  if (const auto brush = std::dynamic_pointer_cast<BrushSpriteViewModel>(editor->SpritesModel()->CurrentSprite())) brush->Redo();
  return Platform::Threading::TaskFactory::CompletedTask();
}

}  // namespace LumivaPro::Editor
