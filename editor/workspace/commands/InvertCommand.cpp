/*
 * Waits for the current sprite's drawable image, then has the sprite's erasable layer invert its
 * bitmap using that image.
 */
#include "editor/workspace/commands/InvertCommand.h"

#include "editor/document/IDrawingServices.h"
#include "editor/document/SpriteViewModelBase.h"
#include "editor/document/SpritesModel.h"
#include "editor/workspace/DrawingViewModel.h"
#include "engine/core/Layer.h"
#include "editor/workspace/EditorViewModel.h"

namespace LumivaPro::Editor {

Platform::Threading::Task<> InvertCommand::HandleCommand(std::shared_ptr<EditorViewModel> editor) {
  const auto sprite = editor->SpritesModel()->CurrentSprite();
  if (!sprite) co_return;
  const auto layer = sprite->GetEraseableLayer();
  // Checked before the image is requested, so a sprite without such a layer costs no wait.
  if (!layer) co_return;
  auto drawing = sprite->GetDrawableImage();
  const auto image = co_await drawing;
  // Cancellation during the wait leaves the layer as it was.
  editor->CommandsToken().ThrowIfCancellationRequested();
  layer->InvertLayerBitmap(editor->DrawingViewModel()->DrawingService()->GetContext(), image);
}

}  // namespace LumivaPro::Editor
