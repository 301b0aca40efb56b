#pragma once

#include "editor/workspace/commands/ICommand.h"

namespace LumivaPro::Editor {

class SpriteViewModelBase;

// Ends eraser mode undoing every erase since it was entered: each erased sprite gets back the
// picture kept before its first erase.
class CancelCommand final : public IEditorCommand {
 public:
  Platform::Threading::Task<> HandleCommand(std::shared_ptr<EditorViewModel> editor) override;
};

}  // namespace LumivaPro::Editor
