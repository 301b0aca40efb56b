/*
 * Has the document copy the current sprite, waits for the copies, then positions each one relative
 * to its own source. The loading scope lives in the coroutine, so it lasts through the wait.
 */
#include "editor/workspace/commands/DuplicateCommand.h"

#include "editor/document/CanvasValues.h"
#include "editor/document/IDrawingServices.h"
#include "editor/document/LoadingScope.h"
#include "editor/document/SpriteViewModelBase.h"
#include "editor/document/SpritesModel.h"
#include "editor/workspace/EditorViewModel.h"

namespace LumivaPro::Editor {

Platform::Threading::Task<> DuplicateCommand::HandleCommand(std::shared_ptr<EditorViewModel> editor) {
  LoadingScope loading;
  const auto document = editor->SpritesModel();
  const auto sprite = document->CurrentSprite();
  if (!sprite) co_return;
  auto duplicating = document->DuplicateAsync(sprite);
  const auto made = co_await duplicating;
  // Cancellation during the wait stops here, before a copy is moved.
  editor->CommandsToken().ThrowIfCancellationRequested();
  const CanvasSize board = CanvasValues::ActualSizeOr(document->DrawingServices()->SwapChainCurrentSize());
  for (const auto& [source, copy] : made) {
    // An offset from the board's centre, which the copy's frame turns absolute when it loads.
    copy->IsPlaced(false);
    // On a board 1000 wide, a source at 100 and a copy 200 wide give 100 + 15 - 500 + 100 = -285.
    copy->CanvasLeft(source->CanvasLeft() + 15.0 - 0.5 * static_cast<double>(board.Width) +
                     0.5 * static_cast<double>(copy->Width()));
    copy->CanvasTop(source->CanvasTop() + 15.0 - 0.5 * static_cast<double>(board.Height) +
                    0.5 * static_cast<double>(copy->Height()));
  }
}

}  // namespace LumivaPro::Editor
