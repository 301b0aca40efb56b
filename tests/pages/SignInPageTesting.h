#pragma once

#include <memory>

#include "shell/services/ILogService.h"
#include "pages/Views/ChangePasswordDialog.h"
#include "pages/Views/LoginRegisterView.h"
#include "platform/threading/Dispatcher.h"
#include "platform/ui/navigation/Frame.h"
#include "platform/ui/window/Window.h"

namespace Lumiva::Testing {

// Points the service locator at `log` and at the shell's own services, its dialog service among them.
void UseShellServicesLoggingTo(const std::shared_ptr<LumivaPro::Analytics::Services::ILogService>& log);
// Navigates `frame` to the sign-in page and lays the window out; the page it shows.
std::shared_ptr<LumivaPro::Views::LoginRegisterView> NavigateToSignInPage(Platform::UI::Frame& frame,
                                                                          Platform::UI::Window& window,
                                                                          Platform::Threading::Dispatcher& dispatcher);
// The change-password dialog open in the window's popup layer; null when none is.
std::shared_ptr<LumivaPro::Views::ChangePasswordDialog> OpenChangePasswordDialog(Platform::UI::Window& window);

}  // namespace Lumiva::Testing
