#pragma once

#include "editor/document/Modes.h"

namespace LumivaPro::Editor {

class EditorViewModel;

// What one editor mode does to the panels when something happens.
class IEditorModeHandler {
 public:
  virtual ~IEditorModeHandler() = default;

  virtual Modes EditorMode() const = 0;
  virtual void SpriteChanged(EditorViewModel& editor) = 0;
  virtual void SpriteGroupChanged(EditorViewModel& editor) = 0;
  virtual void SpriteSelectionChanged(EditorViewModel& editor) = 0;
  virtual void ModeChanged(EditorViewModel& editor) = 0;
  virtual void SettingsGroupChanged(EditorViewModel& editor) = 0;
  virtual void ToolChanged(EditorViewModel& editor) = 0;
};

}  // namespace LumivaPro::Editor
