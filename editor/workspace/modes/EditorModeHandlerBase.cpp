/*
 * Turns each editor event into one visit of the panels: the public methods differ only in the
 * event they pass to Run, and the derived class supplies the mode.
 */
#include "editor/workspace/modes/EditorModeHandlerBase.h"

#include "editor/workspace/modes/EditorEventHandler.h"

namespace LumivaPro::Editor {

void EditorModeHandlerBase::Run(EditorEvent event, EditorViewModel& editor) {
  // A pair without a handler is ignored. The handler lives just for this statement, so nothing
  // carries over to the next event.
  if (auto handler = EditorEventHandler::For(EditorMode(), event)) handler->Handle(editor);
}

void EditorModeHandlerBase::SpriteChanged(EditorViewModel& editor) {
  Run(EditorEvent::SpriteChanged, editor);
}
void EditorModeHandlerBase::SpriteGroupChanged(EditorViewModel& editor) {
  Run(EditorEvent::SpriteGroupChanged, editor);
}
void EditorModeHandlerBase::SpriteSelectionChanged(EditorViewModel& editor) {
  Run(EditorEvent::SpriteSelectionChanged, editor);
}
void EditorModeHandlerBase::ModeChanged(EditorViewModel& editor) {
  Run(EditorEvent::ModeChanged, editor);
}
void EditorModeHandlerBase::SettingsGroupChanged(EditorViewModel& editor) {
  Run(EditorEvent::SettingsGroupChanged, editor);
}
void EditorModeHandlerBase::ToolChanged(EditorViewModel& editor) {
  Run(EditorEvent::ToolChanged, editor);
}

}  // namespace LumivaPro::Editor
