/*
 * Switches the editor to crop mode, then flags the current sprite for cropping if it is an image;
 * the mode changes even when it is not.
 */
#include "editor/workspace/commands/CropCommand.h"

#include "editor/document/ImageSpriteViewModel.h"
#include "editor/document/SpritesModel.h"
#include "editor/workspace/EditorViewModel.h"

namespace LumivaPro::Editor {

Platform::Threading::Task<> CropCommand::HandleCommand(std::shared_ptr<EditorViewModel> editor) {
  // A repeated call must not raise the sprite's first-time flag again.
  if (editor->CurrentMode() == Modes::CropMode) return Platform::Threading::TaskFactory::CompletedTask();
  editor->CurrentMode(Modes::CropMode);
  if (const auto image = std::dynamic_pointer_cast<ImageSpriteViewModel>(editor->SpritesModel()->CurrentSprite())) {
    image->IsCropeMode(true);
    image->IsFirstTimeCropMode(true);
  }
  return Platform::Threading::TaskFactory::CompletedTask();
}

}  // namespace LumivaPro::Editor
