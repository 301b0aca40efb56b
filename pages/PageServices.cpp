/*
 * Hands the shell the runtime types of two pages, not instances, with the landing page first and
 * the sign-in page second.
 */
#include "pages/PageServices.h"

#include "pages/Views/LoginRegisterView.h"
#include "pages/Views/SinglePaneLandingView.h"
#include "platform/runtime/Type.h"
#include "shell/StartupHooks.h"

namespace LumivaPro::Views {

void RegisterStartupPages() {
  StartupHooks::SetPages({Platform::Runtime::Type::Of<SinglePaneLandingView>(), Platform::Runtime::Type::Of<LoginRegisterView>()});
}

}  // namespace LumivaPro::Views
