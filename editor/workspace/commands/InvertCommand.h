#pragma once

#include "editor/workspace/commands/CommandBase.h"

namespace LumivaPro::Editor {

// Inverts the current sprite's erasable layer.
class InvertCommand final : public CommandBase {
 public:
  InvertCommand() : CommandBase("Invert", "effect_invert", "NInvert") {}

  Platform::Threading::Task<> HandleCommand(std::shared_ptr<EditorViewModel> editor) override;
};

}  // namespace LumivaPro::Editor
