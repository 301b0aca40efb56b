#pragma once

#include "editor/workspace/modes/IEditorModeHandler.h"

namespace LumivaPro::Editor {

// A mode handler: each event runs the mode's row of the panel table. Holds no state.
class EditorModeHandlerBase : public IEditorModeHandler {
 public:
  void SpriteChanged(EditorViewModel& editor) override;
  void SpriteGroupChanged(EditorViewModel& editor) override;
  void SpriteSelectionChanged(EditorViewModel& editor) override;
  void ModeChanged(EditorViewModel& editor) override;
  void SettingsGroupChanged(EditorViewModel& editor) override;
  void ToolChanged(EditorViewModel& editor) override;
};

}  // namespace LumivaPro::Editor
