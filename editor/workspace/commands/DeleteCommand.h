#pragma once

#include "editor/workspace/commands/CommandBase.h"

namespace LumivaPro::Editor {

// Removes the current sprite from the document.
class DeleteCommand final : public CommandBase {
 public:
  DeleteCommand() : CommandBase("Delete", "gen_delete", "NEditorTrashIcon") {}

  Platform::Threading::Task<> HandleCommand(std::shared_ptr<EditorViewModel> editor) override;
};

}  // namespace LumivaPro::Editor
