#pragma once

#include "editor/workspace/commands/ICommand.h"

namespace LumivaPro::Editor {

class SpriteViewModelBase;

// Ends eraser mode keeping what was erased: the backups taken before the first erase go.
class ApplyCommand final : public IEditorCommand {
 public:
  Platform::Threading::Task<> HandleCommand(std::shared_ptr<EditorViewModel> editor) override;

  // Drops the current sprite's shape-erase outline.
  static void ClearShapeErase(const std::shared_ptr<SpriteViewModelBase>& sprite);
};

}  // namespace LumivaPro::Editor
