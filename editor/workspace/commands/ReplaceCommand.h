#pragma once

#include "editor/workspace/commands/CommandBase.h"

namespace LumivaPro::Editor {

// Opens the current sprite's replace-picture settings, when it has them.
class ReplaceCommand final : public CommandBase {
 public:
  ReplaceCommand() : CommandBase("Replace", "win_replace", "ReplaceIcon") {}

  Platform::Threading::Task<> HandleCommand(std::shared_ptr<EditorViewModel> editor) override;
};

}  // namespace LumivaPro::Editor
