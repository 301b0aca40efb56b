#pragma once

#include "editor/workspace/commands/CommandBase.h"

namespace LumivaPro::Editor {

// Switches to the effect tool for the current photo and shows its filters for that photo.
class LutEffectCommand final : public CommandBase {
 public:
  LutEffectCommand() : CommandBase("Effect", "win_filters", "EffectIcon") {}

  Platform::Threading::Task<> HandleCommand(std::shared_ptr<EditorViewModel> editor) override;
};

}  // namespace LumivaPro::Editor
