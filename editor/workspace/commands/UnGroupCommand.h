/*
 * Declares the ungroup command, which shares GroupCommand's icon and differs from it by its name
 * and caption key.
 */
#pragma once

#include "editor/workspace/commands/CommandBase.h"

namespace LumivaPro::Editor {

// Splits the current group.
class UnGroupCommand final : public CommandBase {
 public:
  UnGroupCommand() : CommandBase("UnGroup", "win_ungroup", "NGroupIcon") {}

  Platform::Threading::Task<> HandleCommand(std::shared_ptr<EditorViewModel> editor) override;
};

}  // namespace LumivaPro::Editor
