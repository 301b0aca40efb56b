#pragma once

#include "editor/workspace/ToolModelBase.h"

namespace LumivaPro::Editor {

// The base of the tools that cut a region out of the current sprite; no state of its own.
class SelectionToolModelBase : public ToolModelBase {};

}  // namespace LumivaPro::Editor
