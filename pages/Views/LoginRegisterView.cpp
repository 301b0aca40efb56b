#include "pages/Views/LoginRegisterView.h"

#include "platform/runtime/TypeBuilder.h"

PLATFORM_TYPE(LumivaPro::Views::LoginRegisterView) { type.Base<Platform::UI::Page>(); }
