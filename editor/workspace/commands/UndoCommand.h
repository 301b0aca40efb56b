#pragma once

#include "editor/workspace/commands/CommandBase.h"

namespace LumivaPro::Editor {

// Undoes the brush sprite's last stroke; other sprites have nothing to undo here.
class UndoCommand final : public CommandBase {
 public:
  UndoCommand() : CommandBase("Undo", "win_undo", "NEditorUndoIcon") {}

  Platform::Threading::Task<> HandleCommand(std::shared_ptr<EditorViewModel> editor) override;
};

}  // namespace LumivaPro::Editor
