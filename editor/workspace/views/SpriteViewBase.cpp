/*
 * Registers the overlays' common base type under UserControl, without a factory.
 */
#include "editor/workspace/views/SpriteViewBase.h"

#include "platform/runtime/TypeBuilder.h"

PLATFORM_TYPE(LumivaPro::Views::SpriteViewBase) { type.Base<Platform::UI::UserControl>(); }
