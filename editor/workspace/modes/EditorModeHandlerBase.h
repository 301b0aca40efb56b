#pragma once

#include "editor/workspace/modes/EditorPanelTable.h"
#include "editor/workspace/modes/IEditorModeHandler.h"

namespace LumivaPro::Editor {

// A mode handler: each event runs its pair's handler over the panel table. Holds no state.
class EditorModeHandlerBase : public IEditorModeHandler {
 public:
  void SpriteChanged(EditorViewModel& editor) override;
  void SpriteGroupChanged(EditorViewModel& editor) override;
  void SpriteSelectionChanged(EditorViewModel& editor) override;
  void ModeChanged(EditorViewModel& editor) override;
  void SettingsGroupChanged(EditorViewModel& editor) override;
  void ToolChanged(EditorViewModel& editor) override;

 private:
  // Each event makes a new handler for its (mode, event) pair, which visits the ten panels.
  void Run(EditorEvent event, EditorViewModel& editor);
};

}  // namespace LumivaPro::Editor
