/*
 * Registers the type with its base class alone, without a factory.
 */
#include "pages/Views/Chooser/DefaultChooser.h"

#include "platform/runtime/TypeBuilder.h"

PLATFORM_TYPE(LumivaPro::Views::DefaultChooser) { type.Base<Platform::UI::UserControl>(); }
