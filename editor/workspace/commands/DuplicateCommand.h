#pragma once

#include "editor/workspace/commands/CommandBase.h"

namespace LumivaPro::Editor {

// Copies the current sprite (or the selection) and places each copy a little below and right of
// its own source, in the offset form its frame converts when it loads. No source moves.
class DuplicateCommand final : public CommandBase {
 public:
  DuplicateCommand() : CommandBase("Duplicate", "win_duplicate", "NEditorDublicateIcon") {}

  Platform::Threading::Task<> HandleCommand(std::shared_ptr<EditorViewModel> editor) override;
};

}  // namespace LumivaPro::Editor
