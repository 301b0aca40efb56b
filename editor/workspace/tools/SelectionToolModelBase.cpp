/*
 * Registers the shared base of the region-cutting tools with the runtime type system, directly
 * under ToolModelBase.
 */
#include "editor/workspace/tools/SelectionToolModelBase.h"

#include "platform/runtime/TypeBuilder.h"

PLATFORM_TYPE(LumivaPro::Editor::SelectionToolModelBase) { type.Base<LumivaPro::Editor::ToolModelBase>(); }
