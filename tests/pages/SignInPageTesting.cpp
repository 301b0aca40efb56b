/*
 * Provides the steps that sign-in page tests share: configuring the services, bringing the page up
 * in a frame and finding its change-password dialog. The services should be configured before the
 * navigation, so that the page is created with them in place. The dialog search only reads the
 * popup layer, so it can be repeated at any time.
 */
#include "SignInPageTesting.h"

#include "platform/runtime/ServiceCollection.h"
#include "platform/runtime/Type.h"
#include "platform/ui/layout/Border.h"
#include "platform/ui/popups/PopupRoot.h"
#include "shell/ServiceLocator.h"

namespace Lumiva::Testing {

void UseShellServicesLoggingTo(const std::shared_ptr<LumivaPro::Analytics::Services::ILogService>& log) {
  Platform::Runtime::ServiceCollection services;
  services.AddSingleton<LumivaPro::Analytics::Services::ILogService>(log);
  LumivaPro::ServiceLocator::Configure(services);
  // Comes after Configure, so that the next use of the locator starts from the new services and
  // not from those of an earlier test.
  LumivaPro::ServiceLocator::DisposeCurrent();
}

std::shared_ptr<LumivaPro::Views::LoginRegisterView> NavigateToSignInPage(Platform::UI::Frame& frame,
                                                                          Platform::UI::Window& window,
                                                                          Platform::Threading::Dispatcher& dispatcher) {
  frame.Navigate(Platform::Runtime::Type::Of<LumivaPro::Views::LoginRegisterView>());
  window.UpdateLayout();
  dispatcher.RunUntilIdle();
  // Gives null when the frame shows some other kind of page, so callers check the result.
  return std::dynamic_pointer_cast<LumivaPro::Views::LoginRegisterView>(
      frame.Content().As<std::shared_ptr<Platform::Runtime::Object>>());
}

std::shared_ptr<LumivaPro::Views::ChangePasswordDialog> OpenChangePasswordDialog(Platform::UI::Window& window) {
  auto& popups = window.Popups();
  for (std::size_t i = 0; i < popups.VisualChildrenCount(); ++i) {
    auto smoke = std::dynamic_pointer_cast<Platform::UI::Border>(popups.VisualChild(i));
    // A dialog sits as the child of a Border in the popup layer. Popups of another shape, or with
    // another child, fail a cast and are passed over; the first match is returned.
    if (auto dialog = smoke ? std::dynamic_pointer_cast<LumivaPro::Views::ChangePasswordDialog>(smoke->Child()) : nullptr)
      return dialog;
  }
  return nullptr;
}

}  // namespace Lumiva::Testing
