/*
 * Selects the sketch tool for the current image sprite and gives its explorer that image as
 * source. It is a plain function, not a coroutine, so its exceptions leave the call itself rather
 * than the returned task.
 */
#include "editor/workspace/commands/SketchCommand.h"

#include "editor/document/ImageSpriteViewModel.h"
#include "editor/document/ResourceContext.h"
#include "editor/document/SpritesModel.h"
#include "editor/workspace/EditorViewModel.h"
#include "editor/workspace/ISketchExplorer.h"
#include "editor/workspace/ToolBoxViewModel.h"
#include "platform/runtime/Exceptions.h"

namespace LumivaPro::Editor {

Platform::Threading::Task<> SketchCommand::HandleCommand(std::shared_ptr<EditorViewModel> editor) {
  const auto image = std::dynamic_pointer_cast<ImageSpriteViewModel>(editor->SpritesModel()->CurrentSprite());
  // Without an image sprite the tool box selection stays untouched.
  if (!image) return Platform::Threading::TaskFactory::CompletedTask();
  const auto tool = FirstToolOfType(*editor, ToolType::Sketch);
  if (!tool) throw Platform::Runtime::InvalidOperationException("The tool box holds no sketch tool");
  editor->ToolBoxViewModel()->SelectedTool(tool);
  const auto explorer = std::dynamic_pointer_cast<Explorers::ISketchExplorer>(tool->ItemExplorerViewModel());
  if (!explorer) throw Platform::Runtime::InvalidOperationException("The sketch tool has no sketch explorer");
  // Both flags are set ahead of SourceImage, so code that runs on the new source already finds
  // them.
  explorer->IsCommand(true);
  explorer->IsSourceImageChange(true);
  // An image without a resource context passes null.
  explorer->SourceImage(image->ResourceContext() ? image->ResourceContext()->ItemVFile : nullptr);
  return Platform::Threading::TaskFactory::CompletedTask();
}

}  // namespace LumivaPro::Editor
