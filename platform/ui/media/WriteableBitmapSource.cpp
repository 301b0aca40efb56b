/*
 * Registers the bitmap source for reflection with ImageSource as its base.
 */
#include "platform/ui/media/WriteableBitmapSource.h"

#include "platform/ui/core/TypeRegistration.h"

PLATFORM_TYPE(Platform::UI::WriteableBitmapSource) { type.Base<Platform::UI::ImageSource>(); }
