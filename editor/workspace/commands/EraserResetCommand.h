#pragma once

#include "editor/workspace/commands/CommandBase.h"

namespace LumivaPro::Editor {

// Brings back everything the eraser took since it was made.
class EraserResetCommand final : public CommandBase {
 public:
  EraserResetCommand() : CommandBase("EraserReset", "gen_reset", "NEditorResetIcon") {}

  Platform::Threading::Task<> HandleCommand(std::shared_ptr<EditorViewModel> editor) override;
};

}  // namespace LumivaPro::Editor
