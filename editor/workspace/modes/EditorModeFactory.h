#pragma once

#include <map>
#include <memory>

#include "editor/workspace/modes/IEditorModeHandler.h"

namespace LumivaPro::Editor {

class EditorModeFactory final {
 public:
  // A new handler for each of the three modes; None has none.
  static std::map<Modes, std::shared_ptr<IEditorModeHandler>> GetEditorModeHandlers();
};

}  // namespace LumivaPro::Editor
