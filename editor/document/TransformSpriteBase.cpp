#include "editor/document/TransformSpriteBase.h"

#include "platform/runtime/TypeBuilder.h"

PLATFORM_TYPE(LumivaPro::Editor::TransformSpriteBase) { type.Base<LumivaPro::Editor::SpriteViewModelBase>(); }
