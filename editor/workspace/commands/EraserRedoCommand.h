#pragma once

#include "editor/workspace/commands/CommandBase.h"

namespace LumivaPro::Editor {

// Redoes the eraser's last undone stroke, when there is an eraser.
class EraserRedoCommand final : public CommandBase {
 public:
  EraserRedoCommand() : CommandBase("EraserRedo", "win_redo", "NEditorRedoIcon") {}

  Platform::Threading::Task<> HandleCommand(std::shared_ptr<EditorViewModel> editor) override;
};

}  // namespace LumivaPro::Editor
