/*
 * Has the document group its selection, but only from two sprites up, so a lone sprite is not
 * wrapped in a group.
 */
#include "editor/workspace/commands/GroupCommand.h"

#include "editor/document/SpritesModel.h"
#include "editor/workspace/EditorViewModel.h"

namespace LumivaPro::Editor {

Platform::Threading::Task<> GroupCommand::HandleCommand(std::shared_ptr<EditorViewModel> editor) {
  const auto& document = editor->SpritesModel();
  if (document->SelectedSprites()->Count() > 1) document->MakeGroup();
  return Platform::Threading::TaskFactory::CompletedTask();
}

}  // namespace LumivaPro::Editor
