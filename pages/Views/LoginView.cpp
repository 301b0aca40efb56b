/*
 * Drives the sign-in form: clicks and the Enter key start a sign-in on the view model, and changes
 * of the view model decide which parts are visible. Attach subscribes on loading and Detach
 * removes the same subscriptions on unloading. Both kinds of sign-in run between Begin and End,
 * which share signingIn_ and switch the four buttons. Success is announced through OnLogin before
 * End runs, and an exception is logged and counts as a failed attempt.
 */
#include "pages/Views/LoginView.h"

#include "pages/Views/ForgotPasswordView.h"
#include "pages/Views/SignInForms.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/input/InputManager.h"
#include "platform/ui/input/KeyRoutedEventArgs.h"
#include "platform/ui/markup/XamlReader.h"
#include "platform/ui/window/Window.h"
#include "shell/AppModel/RootGridPresenterExt.h"
#include "shell/LogManager.h"

namespace LumivaPro::Views {

using namespace Platform::UI;
using Platform::Threading::Task;

std::shared_ptr<LoginView> LoginView::Create() {
  auto view = LoadForm("ms-appx:///Views/LoginView.xaml", &LoginView::viewModel_);
  auto& v = *view;
  v.loginBtn_ = XamlReader::GetPart<Button>(v, "LoginBtn");
  v.facebookBtn_ = XamlReader::GetPart<Button>(v, "FacebookBtn");
  v.googleBtn_ = XamlReader::GetPart<Button>(v, "GoogleBtn");
  v.microsoftBtn_ = XamlReader::GetPart<Button>(v, "MicrosoftBtn");
  v.forgotLink_ = XamlReader::GetPart<HyperlinkButton>(v, "ForgotPasswordLink");
  v.signUpLink_ = XamlReader::GetPart<HyperlinkButton>(v, "SignUpLink");
  v.rememberMe_ = XamlReader::GetPart<ToggleSwitch>(v, "RememberMe");
  v.errorTextBlock_ = XamlReader::GetPart<TextBlock>(v, "ErrorTextBlock");
  v.forgotPasswordView_ = XamlReader::GetPart<ForgotPasswordView>(v, "ForgotPasswordView");
  // ShowState reads the view model and two of the parts, so it has to follow their lookup; it
  // gives the form its right look before any property changes.
  v.ShowState();
  return view;
}

void LoginView::OnLoadedStateChanged(bool loaded) {
  UserControl::OnLoadedStateChanged(loaded);
  if (!viewModel_ || loaded == attached_) return;
  attached_ = loaded;
  if (loaded)
    Attach();
  else
    Detach();
}

// Each handler copies the weak pointer and its action, so nothing refers to this function's locals
// after it returns. The click tokens are stored beside plain button pointers, which stay valid
// because the view owns the buttons.
void LoginView::Attach() {
  std::weak_ptr<LoginView> weak = std::static_pointer_cast<LoginView>(shared_from_this());
  auto on = [&](ButtonBase& button, auto action) {
    clicks_.emplace_back(&button, button.Click.add([weak, action](const auto&, auto&) {
      if (auto self = weak.lock()) action(*self);
    }));
  };
  // The view is passed as a coroutine parameter, which is copied into the coroutine's frame and
  // keeps the view alive until LogIn ends. A capture would live in the lambda object instead, and
  // that is gone after the first suspension.
  on(*loginBtn_, [](LoginView& self) { [](std::shared_ptr<LoginView> held) -> Platform::Threading::FireAndForget {
                                         co_await held->LogIn();
                                       }(std::static_pointer_cast<LoginView>(self.shared_from_this())); });
  on(*facebookBtn_, [](LoginView& self) { self.Social(Network::NetworkType::Facebook); });
  on(*googleBtn_, [](LoginView& self) { self.Social(Network::NetworkType::Google); });
  on(*microsoftBtn_, [](LoginView& self) { self.Social(Network::NetworkType::Microsoft); });
  on(*forgotLink_, [](LoginView& self) { self.viewModel_->IsForgotPassword(true); });
  on(*signUpLink_, [](LoginView& self) {
    // The reset comes first, so handlers of ShowRegisterView find the form already emptied of its
    // state.
    self.viewModel_->Reset();
    self.ShowRegisterView(self.shared_from_this(), Platform::Runtime::EventArgs{});
  });
  keyToken_ = KeyDown.add([weak](const auto&, KeyRoutedEventArgs& args) {
    if (auto self = weak.lock()) self->LoginBtn_KeyDown(args);
  });
  // Only switching on acts at once; LogIn asks for the same thing again after a success if the
  // switch is still on.
  toggleToken_ = rememberMe_->Toggled.add([weak](const auto&, auto&) {
    auto self = weak.lock();
    if (self && self->rememberMe_->IsOn()) self->viewModel_->RememberMe();
  });
  stateToken_ = viewModel_->PropertyChanged().add([weak](const auto&, const auto&) {
    if (auto self = weak.lock()) self->ShowState();
  });
}

void LoginView::Detach() {
  for (auto& [button, token] : clicks_) button->Click.remove(token);
  clicks_.clear();
  KeyDown.remove(keyToken_);
  rememberMe_->Toggled.remove(toggleToken_);
  viewModel_->PropertyChanged().remove(stateToken_);
  viewModel_->UnSubscribe();
}

void LoginView::ShowState() {
  errorTextBlock_->Visibility(viewModel_->ErrorMessageVisibility() ? Visibility::Visible : Visibility::Collapsed);
  forgotPasswordView_->Visibility(viewModel_->IsForgotPassword() ? Visibility::Visible : Visibility::Collapsed);
}

// There is no suspension between the test and the set, so on the one interface thread two quick
// clicks cannot both get through: the second finds signingIn_ true and gets false.
bool LoginView::Begin() {
  if (signingIn_) return false;
  signingIn_ = true;
  for (auto* button : {loginBtn_.get(), facebookBtn_.get(), googleBtn_.get(), microsoftBtn_.get()}) button->IsEnabled(false);
  return true;
}

void LoginView::End(bool signedIn) {
  // After a success the page is being left: the buttons stay off.
  if (signedIn) return;
  // This is reached only after a failure. After a success signingIn_ stays true too, so Enter is
  // turned away as well as the buttons.
  signingIn_ = false;
  for (auto* button : {loginBtn_.get(), facebookBtn_.get(), googleBtn_.get(), microsoftBtn_.get()}) button->IsEnabled(true);
}

Task<void> LoginView::LogIn() {
  // The local pointer keeps the view alive across the co_await, even if the page lets go of it
  // meanwhile; it is also the sender for OnLogin.
  auto self = std::static_pointer_cast<LoginView>(shared_from_this());
  if (!Begin()) co_return;
  Platform::Threading::CancellationTokenSource loading;
  auto shown = ::AppModel::RootGridPresenterLoadingExt::ShowLoadingUntilCanceled(Platform::Runtime::Value(std::string("login")),
                                                                                 loading.Token());
  // Stays false if SignIn throws, so the steps below treat an exception like a refused sign-in and
  // still take down the indicator and free the buttons.
  bool signedIn = false;
  try {
    signedIn = co_await viewModel_->SignIn();
  } catch (...) {
    Managers::LogManager::LogError(std::current_exception());
  }
  if (signedIn) {
    // Remembering comes before OnLogin, whose handlers may navigate away from this form.
    if (rememberMe_->IsOn()) viewModel_->RememberMe();
    OnLogin(self, Platform::Runtime::EventArgs{});
  }
  loading.Cancel();
  End(signedIn);
}

// Follows the same Begin and End pattern as LogIn, but without the loading indicator or the
// remember-me step. The caller cannot wait for it, so errors of the sign-in are caught and logged
// here.
Platform::Threading::FireAndForget LoginView::Social(Network::NetworkType provider) {
  auto self = std::static_pointer_cast<LoginView>(shared_from_this());
  if (!Begin()) co_return;
  bool signedIn = false;
  try {
    // Not a conditional around the co_await: GCC 12 frees its result while it is still in use.
    if (provider == Network::NetworkType::Microsoft) {
      signedIn = co_await viewModel_->Microsoft();
    } else {
      signedIn = co_await viewModel_->SocialMedia(provider);
    }
  } catch (...) {
    Managers::LogManager::LogError(std::current_exception());
  }
  if (signedIn) OnLogin(self, Platform::Runtime::EventArgs{});
  End(signedIn);
}

// Climbs from the focused element through its visual parents. With focus in a text box inside the
// panel, the climb meets the panel and gives true; from the user-name field it runs out of parents
// and gives false.
bool LoginView::FocusInForgotPassword() const {
  auto* window = OwnerWindow();
  if (!window) return false;
  for (auto element = window->Input().FocusedElement(); element; element = element->VisualParent())
    if (element.get() == forgotPasswordView_.get()) return true;
  return false;
}

void LoginView::LoginBtn_KeyDown(KeyRoutedEventArgs& args) {
  if (args.Key() != VirtualKey::Enter || args.Handled()) return;
  // In these cases the key is left unhandled, so another handler can still take it. Enter pressed
  // inside the forgot-password panel must not start a sign-in.
  if (signingIn_ || FocusInForgotPassword()) return;
  args.Handled(true);
  [](std::shared_ptr<LoginView> held) -> Platform::Threading::FireAndForget {
    co_await held->LogIn();
  }(std::static_pointer_cast<LoginView>(shared_from_this()));
}

}  // namespace LumivaPro::Views

PLATFORM_TYPE(LumivaPro::Views::LoginView) {
  type.Base<Platform::UI::UserControl>();
  // Create rather than the constructor, since a view without its view model ignores loading and
  // would never attach its handlers.
  type.Factory(&LumivaPro::Views::LoginView::Create);
}
