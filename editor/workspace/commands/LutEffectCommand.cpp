/*
 * Selects the effect tool for the current image sprite, points the tool's filter explorer at that
 * image's file and waits for the explorer to update. Without an image sprite the tool box stays as
 * it is.
 */
#include "editor/workspace/commands/LutEffectCommand.h"

#include "editor/document/ImageSpriteViewModel.h"
#include "editor/document/ResourceContext.h"
#include "editor/document/SpritesModel.h"
#include "editor/workspace/EditorViewModel.h"
#include "editor/workspace/ILutEffectExplorer.h"
#include "editor/workspace/ToolBoxViewModel.h"
#include "platform/runtime/Exceptions.h"

namespace LumivaPro::Editor {

Platform::Threading::Task<> LutEffectCommand::HandleCommand(std::shared_ptr<EditorViewModel> editor) {
  const auto image = std::dynamic_pointer_cast<ImageSpriteViewModel>(editor->SpritesModel()->CurrentSprite());
  if (!image) co_return;
  const auto tool = FirstToolOfType(*editor, ToolType::Effect);
  // A missing tool throws before the selection changes.
  if (!tool) throw Platform::Runtime::InvalidOperationException("The tool box holds no effect tool");
  editor->ToolBoxViewModel()->SelectedTool(tool);
  const auto explorer = std::dynamic_pointer_cast<Explorers::ILutEffectExplorer>(tool->ItemExplorerViewModel());
  if (!explorer) throw Platform::Runtime::InvalidOperationException("The effect tool has no filter explorer");
  // Set before UpdateExplorer, so the update starts with this photo's file; an image without a
  // resource context passes null.
  explorer->SourceFile(image->ResourceContext() ? image->ResourceContext()->ItemVFile : nullptr);
  auto updating = explorer->UpdateExplorer();
  co_await updating;
}

}  // namespace LumivaPro::Editor
