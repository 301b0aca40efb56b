/*
 * Registers WriteableBitmapSource as an ImageSource and adds no properties of its own.
 */
#include "platform/ui/WriteableBitmapSource.h"

#include "platform/ui/TypeRegistration.h"

PLATFORM_TYPE(Platform::UI::WriteableBitmapSource) { type.Base<Platform::UI::ImageSource>(); }
