#pragma once

#include "editor/workspace/commands/CommandBase.h"

namespace LumivaPro::Editor {

// Enters crop mode for the current photo; in crop mode it does nothing.
class CropCommand final : public CommandBase {
 public:
  CropCommand() : CommandBase("Crop", "gen_crop", "NEditorCropIcon") {}

  Platform::Threading::Task<> HandleCommand(std::shared_ptr<EditorViewModel> editor) override;
};

}  // namespace LumivaPro::Editor
