#include "editor/workspace/commands/CancelCommand.h"

#include "editor/document/IDrawingServices.h"
#include "editor/document/LoadingScope.h"
#include "editor/document/SpriteViewModelBase.h"
#include "editor/document/SpritesModel.h"
#include "editor/document/plugins/PluginTools.h"
#include "editor/workspace/EditorViewModel.h"
#include "editor/workspace/commands/ApplyCommand.h"
#include "engine/core/XUImage.h"

namespace LumivaPro::Editor {

Platform::Threading::Task<> CancelCommand::HandleCommand(std::shared_ptr<EditorViewModel> editor) {
  LoadingScope loading;
  const auto& document = editor->SpritesModel();
  ApplyCommand::ClearShapeErase(document->CurrentSprite());
  // A stroke still under way ends now, so nothing of it lands on a restored picture.
  editor->PluginTools()->EraserTool()->DisposeEraser();
  for (const auto& group : std::vector(document->SpritesGroups()->Items())) {
    if (!group->IsAvailable()) continue;
    for (const auto& sprite : std::vector(group->Sprites()->Items())) {
      if (!sprite->EraseOccured()) continue;
      // Without a backup there is nothing to restore: the pixels stay as they are.
      if (const auto backup = sprite->TempImage()) {
        sprite->RestoreEraseableTexture(backup->GetCopy(sprite->DrawingService()->GetContext()));
        backup->Unload();
      }
      sprite->EraseOccured(false);
      sprite->TempImage(nullptr);
    }
  }
  editor->CurrentMode(Modes::ObjectMode);
  return Platform::Threading::TaskFactory::CompletedTask();
}

}  // namespace LumivaPro::Editor
