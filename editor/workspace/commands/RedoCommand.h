#pragma once

#include "editor/workspace/commands/CommandBase.h"

namespace LumivaPro::Editor {

// Redoes the brush sprite's last undone stroke.
class RedoCommand final : public CommandBase {
 public:
  RedoCommand() : CommandBase("Redo", "win_redo", "NEditorRedoIcon") {}

  Platform::Threading::Task<> HandleCommand(std::shared_ptr<EditorViewModel> editor) override;
};

}  // namespace LumivaPro::Editor
