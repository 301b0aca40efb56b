/*
 * Picks the handler class for a mode and an event, and runs a handler's ten panel steps in a fixed
 * order. The caller gets a handler from For, tests it for null and calls Handle once.
 */
#include "editor/workspace/modes/EditorEventHandler.h"

namespace LumivaPro::Editor {

// The order matters: in crop mode the secondary box step disables the primary box that the step
// before it has shown, and in object mode the settings groups come after the tool box has selected
// a tool.
void EditorEventHandler::Handle(EditorViewModel& editor) {
  HandleToolBox(editor);
  HandleLayersPanel(editor);
  HandleSettingsPanel(editor);
  HandlePrimaryCommandBox(editor);
  HandleSecondaryCommandBox(editor);
  HandleItemsExplorer(editor);
  HandleDrawingBoard(editor);
  HandleEditorCommand(editor);
  HandleSettingsGroups(editor);
  HandleSpriteDimension(editor);
}

std::unique_ptr<EditorEventHandler> EditorEventHandler::For(Modes mode, EditorEvent event) {
  using E = EditorEvent;
  switch (mode) {
    case Modes::ObjectMode:
      // Object mode names its events without a default, so a compiler that warns about unhandled
      // enumerators reports one left out here.
      switch (event) {
        case E::ModeChanged: return std::make_unique<ModeChangedObjectModeEventHandler>();
        case E::SpriteChanged: return std::make_unique<SpriteChangedObjectModeEventHandler>();
        case E::SpriteGroupChanged: return std::make_unique<SpriteGroupChangedObjectModeHandler>();
        case E::SpriteSelectionChanged: return std::make_unique<SpriteSelectionChangedObjectMode>();
        case E::SettingsGroupChanged: return std::make_unique<SettingsGroupChangedObjectModeEventHandler>();
        case E::ToolChanged: return std::make_unique<ToolChangedObjectModeEventHandler>();
      }
      break;
    case Modes::EraserMode:
      switch (event) {
        case E::ModeChanged: return std::make_unique<ModeChangedEraserModeEventHandler>();
        case E::SpriteChanged: return std::make_unique<SpriteChangedEraserModeEventHandler>();
        case E::SettingsGroupChanged: return std::make_unique<SettingsGroupChangedEraserModeEventHandler>();
        case E::ToolChanged: return std::make_unique<ToolChangedEraserModeEventHandler>();
        // A group or selection change gets no handler in eraser mode, nor in crop mode below.
        default: break;
      }
      break;
    case Modes::CropMode:
      switch (event) {
        case E::ModeChanged: return std::make_unique<ModeChangedCropModeEventHandler>();
        case E::SpriteChanged: return std::make_unique<SpriteChangedCropModeEventHandler>();
        case E::SettingsGroupChanged: return std::make_unique<SettingsGroupChangedCropModeEventHandler>();
        case E::ToolChanged: return std::make_unique<ToolChangedCropModeEventHandler>();
        default: break;
      }
      break;
    case Modes::None: break;
  }
  // Reached by the pairs without a handler and by Modes::None.
  return nullptr;
}

}  // namespace LumivaPro::Editor
