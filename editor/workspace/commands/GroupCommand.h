#pragma once

#include "editor/workspace/commands/CommandBase.h"

namespace LumivaPro::Editor {

// Groups the selected sprites; fewer than two do nothing.
class GroupCommand final : public CommandBase {
 public:
  GroupCommand() : CommandBase("Group", "win_group", "NGroupIcon") {}

  Platform::Threading::Task<> HandleCommand(std::shared_ptr<EditorViewModel> editor) override;
};

}  // namespace LumivaPro::Editor
