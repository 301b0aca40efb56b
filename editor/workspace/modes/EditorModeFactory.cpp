/*
 * Creates the handlers that editor events are sent to, keyed by mode; each call makes a fresh set.
 */
#include "editor/workspace/modes/EditorModeFactory.h"

#include "editor/workspace/modes/EditorCropModeHandler.h"
#include "editor/workspace/modes/EditorEraserModeHandler.h"
#include "editor/workspace/modes/EditorObjectModeHandler.h"

namespace LumivaPro::Editor {

std::map<Modes, std::shared_ptr<IEditorModeHandler>> EditorModeFactory::GetEditorModeHandlers() {
  // A braced list copies its elements into the map, which shared pointers allow and unique ones
  // would not.
  return {
      {Modes::ObjectMode, std::make_shared<EditorObjectModeHandler>()},
      {Modes::EraserMode, std::make_shared<EditorEraserModeHandler>()},
      {Modes::CropMode, std::make_shared<EditorCropModeHandler>()},
  };
}

}  // namespace LumivaPro::Editor
