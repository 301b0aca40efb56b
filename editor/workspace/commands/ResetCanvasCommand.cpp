/*
 * Resets the current sprite if it is a canvas and waits for that to finish; the loading scope is a
 * coroutine local, so it lasts through the wait.
 */
#include "editor/workspace/commands/ResetCanvasCommand.h"

#include "editor/document/CanvasSpriteViewModel.h"
#include "editor/document/LoadingScope.h"
#include "editor/document/SpritesModel.h"
#include "editor/workspace/EditorViewModel.h"

namespace LumivaPro::Editor {

Platform::Threading::Task<> ResetCanvasCommand::HandleCommand(std::shared_ptr<EditorViewModel> editor) {
  LoadingScope loading;
  if (const auto canvas = std::dynamic_pointer_cast<CanvasSpriteViewModel>(editor->SpritesModel()->CurrentSprite())) {
    auto resetting = canvas->Reset();
    co_await resetting;
  }
}

}  // namespace LumivaPro::Editor
