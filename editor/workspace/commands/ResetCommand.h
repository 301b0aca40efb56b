#pragma once

#include "editor/workspace/commands/CommandBase.h"

namespace LumivaPro::Editor {

// Makes the current sprite again from its resource, in its place; a brush sprite resets itself.
// The old sprite goes only once the new one exists, so a failure loses nothing.
class ResetCommand final : public CommandBase {
 public:
  ResetCommand() : CommandBase("Reset", "gen_reset", "NEditorResetIcon") {}

  Platform::Threading::Task<> HandleCommand(std::shared_ptr<EditorViewModel> editor) override;
};

}  // namespace LumivaPro::Editor
