#pragma once

#include "editor/workspace/commands/CommandBase.h"

namespace LumivaPro::Editor {

// Switches to the sketch tool for the current photo.
class SketchCommand final : public CommandBase {
 public:
  SketchCommand() : CommandBase("Sketch", "win_effect_sketch", "NEditorSketchIcon") {}

  Platform::Threading::Task<> HandleCommand(std::shared_ptr<EditorViewModel> editor) override;
};

}  // namespace LumivaPro::Editor
