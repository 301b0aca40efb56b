#pragma once

#include <memory>

#include "network/forms/LoginViewModel.h"
#include "platform/runtime/Event.h"
#include "platform/threading/Task.h"
#include "platform/threading/UnhandledErrors.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/HyperlinkButton.h"
#include "platform/ui/controls/ToggleSwitch.h"
#include "platform/ui/core/UserControl.h"
#include "platform/ui/text/TextBlock.h"

namespace LumivaPro::Views {

class ForgotPasswordView;

// The sign-in form over LoginViewModel: the user-name sign-in (button or Enter), the Facebook,
// Google and Microsoft sign-ins, remember-me, the forgot-password panel and the sign-up link.
// One sign-in at a time: while any runs, the four sign-in buttons are off and Enter does nothing;
// they come back when it ends without success. User-interface thread.
class LoginView : public Platform::UI::UserControl {
 public:
  using FormEvent = Platform::Runtime::Event<const std::shared_ptr<Platform::Runtime::Object>&, const Platform::Runtime::EventArgs&>;

  static std::shared_ptr<LoginView> Create();

  const std::shared_ptr<Network::LoginViewModel>& LoginViewModel() const { return viewModel_; }
  // A sign-in of any kind runs.
  bool IsSigningIn() const noexcept { return signingIn_; }

  // After a successful sign-in of any kind.
  FormEvent OnLogin;
  // The sign-up link, after the form was reset.
  FormEvent ShowRegisterView;

  // The user-name sign-in, with the loading indicator over the page; does nothing while a sign-in runs.
  Platform::Threading::Task<void> LogIn();

 protected:
  void OnLoadedStateChanged(bool loaded) override;

 private:
  void Attach();
  void Detach();
  void LoginBtn_KeyDown(Platform::UI::KeyRoutedEventArgs& args);
  Platform::Threading::FireAndForget Social(Network::NetworkType provider);
  // Takes the one sign-in; false when one runs.
  bool Begin();
  void End(bool signedIn);
  bool FocusInForgotPassword() const;
  void ShowState();

  std::shared_ptr<Network::LoginViewModel> viewModel_;
  std::shared_ptr<Platform::UI::Button> loginBtn_, facebookBtn_, googleBtn_, microsoftBtn_;
  std::shared_ptr<Platform::UI::HyperlinkButton> forgotLink_, signUpLink_;
  std::shared_ptr<Platform::UI::ToggleSwitch> rememberMe_;
  std::shared_ptr<Platform::UI::TextBlock> errorTextBlock_;
  std::shared_ptr<ForgotPasswordView> forgotPasswordView_;
  std::vector<std::pair<Platform::UI::ButtonBase*, Platform::Runtime::EventToken>> clicks_;
  Platform::Runtime::EventToken keyToken_{}, toggleToken_{}, stateToken_{};
  bool attached_ = false;
  bool signingIn_ = false;
};

}  // namespace LumivaPro::Views
