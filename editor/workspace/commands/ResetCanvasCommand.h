#pragma once

#include "editor/workspace/commands/CommandBase.h"

namespace LumivaPro::Editor {

// Returns the canvas to the board's source size and picture; other sprites stay as they are.
class ResetCanvasCommand final : public CommandBase {
 public:
  ResetCanvasCommand() : CommandBase("ResetCanvas", "gen_reset", "NEditorResetIcon") {}

  Platform::Threading::Task<> HandleCommand(std::shared_ptr<EditorViewModel> editor) override;
};

}  // namespace LumivaPro::Editor
