#include "pages/Views/SinglePaneLandingView.h"

#include "platform/runtime/TypeBuilder.h"

PLATFORM_TYPE(LumivaPro::Views::SinglePaneLandingView) { type.Base<Platform::UI::Page>(); }
