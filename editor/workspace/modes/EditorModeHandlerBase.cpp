#include "editor/workspace/modes/EditorModeHandlerBase.h"

#include "editor/workspace/modes/EditorPanelTable.h"

namespace LumivaPro::Editor {

void EditorModeHandlerBase::SpriteChanged(EditorViewModel& editor) {
  EditorPanelTable::Handle(EditorMode(), EditorEvent::SpriteChanged, editor);
}
void EditorModeHandlerBase::SpriteGroupChanged(EditorViewModel& editor) {
  EditorPanelTable::Handle(EditorMode(), EditorEvent::SpriteGroupChanged, editor);
}
void EditorModeHandlerBase::SpriteSelectionChanged(EditorViewModel& editor) {
  EditorPanelTable::Handle(EditorMode(), EditorEvent::SpriteSelectionChanged, editor);
}
void EditorModeHandlerBase::ModeChanged(EditorViewModel& editor) {
  EditorPanelTable::Handle(EditorMode(), EditorEvent::ModeChanged, editor);
}
void EditorModeHandlerBase::SettingsGroupChanged(EditorViewModel& editor) {
  EditorPanelTable::Handle(EditorMode(), EditorEvent::SettingsGroupChanged, editor);
}
void EditorModeHandlerBase::ToolChanged(EditorViewModel& editor) {
  EditorPanelTable::Handle(EditorMode(), EditorEvent::ToolChanged, editor);
}

}  // namespace LumivaPro::Editor
