#pragma once

#include "editor/workspace/commands/CommandBase.h"

namespace LumivaPro::Editor {

// Undoes the eraser's last stroke, when there is an eraser.
class EraserUndoCommand final : public CommandBase {
 public:
  EraserUndoCommand() : CommandBase("EraserUndo", "win_undo", "NEditorUndoIcon") {}

  Platform::Threading::Task<> HandleCommand(std::shared_ptr<EditorViewModel> editor) override;
};

}  // namespace LumivaPro::Editor
