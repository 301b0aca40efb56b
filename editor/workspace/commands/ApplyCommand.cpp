/*
 * Ends erasing and keeps the result. The editor goes back to object mode, the current sprite loses
 * its shape-erase outline, and each erased sprite in an available group gives up its backup image.
 */
#include "editor/workspace/commands/ApplyCommand.h"

#include "editor/document/SpriteViewModelBase.h"
#include "editor/document/SpritesModel.h"
#include "editor/workspace/EditorViewModel.h"
#include "engine/core/XUImage.h"

namespace LumivaPro::Editor {

void ApplyCommand::ClearShapeErase(const std::shared_ptr<SpriteViewModelBase>& sprite) {
  if (!sprite) return;
  sprite->Points({});
  sprite->IsShapeErase(false);
}

Platform::Threading::Task<> ApplyCommand::HandleCommand(std::shared_ptr<EditorViewModel> editor) {
  editor->CurrentMode(Modes::ObjectMode);
  const auto& document = editor->SpritesModel();
  ClearShapeErase(document->CurrentSprite());
  // Both loops walk copies of the lists, so a change to a list during the resets does not upset
  // the iteration.
  for (const auto& group : std::vector(document->SpritesGroups()->Items())) {
    if (!group->IsAvailable()) continue;
    for (const auto& sprite : std::vector(group->Sprites()->Items())) {
      if (!sprite->EraseOccured()) continue;
      sprite->EraseOccured(false);
      if (const auto backup = sprite->TempImage()) backup->Unload();
      sprite->TempImage(nullptr);
    }
  }
  return Platform::Threading::TaskFactory::CompletedTask();
}

}  // namespace LumivaPro::Editor
