/*
 * Names crop mode as the one whose handlers the base class runs.
 */
#pragma once

#include "editor/workspace/modes/EditorModeHandlerBase.h"

namespace LumivaPro::Editor {

class EditorCropModeHandler final : public EditorModeHandlerBase {
 public:
  Modes EditorMode() const override { return Modes::CropMode; }
};

}  // namespace LumivaPro::Editor
