/*
 * Declares the command that puts the editor into eraser mode; its constructor hands three fixed
 * strings to CommandBase.
 */
#pragma once

#include "editor/workspace/commands/CommandBase.h"

namespace LumivaPro::Editor {

// Enters eraser mode.
class BrushCommand final : public CommandBase {
 public:
  BrushCommand() : CommandBase("Erase", "gen_erase", "NEditorEraseIcon") {}

  Platform::Threading::Task<> HandleCommand(std::shared_ptr<EditorViewModel> editor) override;
};

}  // namespace LumivaPro::Editor
