/*
 * Names eraser mode as the one whose handlers the base class runs.
 */
#pragma once

#include "editor/workspace/modes/EditorModeHandlerBase.h"

namespace LumivaPro::Editor {

class EditorEraserModeHandler final : public EditorModeHandlerBase {
 public:
  Modes EditorMode() const override { return Modes::EraserMode; }
};

}  // namespace LumivaPro::Editor
