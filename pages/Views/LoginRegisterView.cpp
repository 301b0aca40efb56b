/*
 * Switches between the sign-in and registration forms and leaves for the landing page when either
 * one reports success. Create finds the forms, the slideshow and the two storyboards; loading then
 * starts the slideshow, subscribes to the forms' four events and registers the change-password
 * dialog. Unloading undoes each of these, using the tokens kept from loading. The attached_ flag
 * pairs the two halves.
 */
#include "pages/Views/LoginRegisterView.h"

#include "network/forms/ChangePasswordViewModel.h"
#include "pages/Views/ChangePasswordDialog.h"
#include "pages/Views/ImageAnimation.h"
#include "pages/Views/LoginView.h"
#include "pages/Views/RegisterView.h"
#include "pages/Views/SinglePaneLandingView.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/animation/Storyboard.h"
#include "platform/ui/markup/XamlReader.h"
#include "platform/ui/navigation/Frame.h"
#include "shell/ServiceLocator.h"
#include "shell/services/IDialogService.h"

namespace LumivaPro::Views {

using namespace Platform::UI;

namespace {

// Register and Unregister share this key, so unloading takes out the entry that loading put in.
const std::string kDialogKind(Network::ChangePasswordViewModel::DialogKind);

// Gives null when the service found is not this concrete class, or when none is found; callers
// test for that and go on without the dialog.
std::shared_ptr<Lumiva::Services::DialogService> Dialogs() {
  return std::dynamic_pointer_cast<Lumiva::Services::DialogService>(
      ServiceLocator::Current()->GetService<Lumiva::Services::IDialogService>(false));
}

}  // namespace

std::shared_ptr<LoginRegisterView> LoginRegisterView::Create() {
  auto page = std::make_shared<LoginRegisterView>();
  XamlReader::LoadComponent(*page, "ms-appx:///Views/LoginRegisterView.xaml");
  page->loginView_ = XamlReader::GetPart<Views::LoginView>(*page, "LoginView");
  page->regView_ = XamlReader::GetPart<RegisterView>(*page, "RegView");
  page->animation_ = XamlReader::GetPart<ImageAnimation>(*page, "Animation");
  page->loginRotateAnimation_ = XamlReader::GetPart<Storyboard>(*page, "LoginRotateAnimation");
  page->regRotateAnimation_ = XamlReader::GetPart<Storyboard>(*page, "RegRotateAnimation");
  return page;
}

void LoginRegisterView::OnLoadedStateChanged(bool loaded) {
  Page::OnLoadedStateChanged(loaded);
  // Ignores notices that come before Create has found the parts, and repeats of the current state.
  // Without the second test, a repeated load would overwrite the tokens and leave the first
  // handlers with no way to be removed.
  if (!loginView_ || loaded == attached_) return;
  attached_ = loaded;
  if (loaded)
    LoginRegisterView_Loaded();
  else
    LoginRegisterView_Unloaded();
}

void LoginRegisterView::LoginRegisterView_Loaded() {
  animation_->AnimImages({"ms-appx:///Assets/LoginImages/A2.png", "ms-appx:///Assets/LoginImages/A3.png",
                          "ms-appx:///Assets/LoginImages/A1.png"});
  animation_->StartAnimation();
  std::weak_ptr<LoginRegisterView> weak = std::static_pointer_cast<LoginRegisterView>(shared_from_this());
  // Wraps a member function as an event handler that drops the event's arguments. It holds the
  // page weakly, so a form's event does not keep its own page alive.
  auto run = [weak](void (LoginRegisterView::*action)()) {
    return [weak, action](const auto&, const auto&) {
      if (auto self = weak.lock()) ((*self).*action)();
    };
  };
  showRegister_ = loginView_->ShowRegisterView.add(run(&LoginRegisterView::LoginView_ShowRegisterView));
  onLogin_ = loginView_->OnLogin.add(run(&LoginRegisterView::NavigateToLanding));
  showLogin_ = regView_->ShowLoginView.add(run(&LoginRegisterView::RegView_ShowLoginView));
  onRegister_ = regView_->OnRegister.add(run(&LoginRegisterView::NavigateToLanding));
  if (auto dialogs = Dialogs()) {
    dialogs->Register(kDialogKind, [](const Platform::Runtime::Value&) -> Platform::Threading::Task<Platform::Runtime::Value> {
      auto dialog = ChangePasswordDialog::Create();
      auto result = co_await dialog->ShowAsync();
      // The dialog's result crosses the service as a plain int, so whoever asked for the dialog
      // has to read it back as one.
      co_return Platform::Runtime::Value(static_cast<int>(result));
    });
  }
}

void LoginRegisterView::LoginRegisterView_Unloaded() {
  loginView_->ShowRegisterView.remove(showRegister_);
  loginView_->OnLogin.remove(onLogin_);
  regView_->ShowLoginView.remove(showLogin_);
  regView_->OnRegister.remove(onRegister_);
  animation_->StopAnimation();
  try {
    if (auto dialogs = Dialogs()) dialogs->Unregister(kDialogKind);
  } catch (const Platform::Runtime::Exception&) {
    // The locator is already gone with the process's services.
  }
}

// The old form is collapsed before the new one is shown, so the two are not visible together; the
// storyboard then plays on the form that has just appeared.
void LoginRegisterView::LoginView_ShowRegisterView() {
  loginView_->Visibility(Visibility::Collapsed);
  regView_->Visibility(Visibility::Visible);
  regRotateAnimation_->Begin();
}

void LoginRegisterView::RegView_ShowLoginView() {
  regView_->Visibility(Visibility::Collapsed);
  loginView_->Visibility(Visibility::Visible);
  loginRotateAnimation_->Begin();
}

void LoginRegisterView::NavigateToLanding() {
  // A page that sits in no frame has nowhere to navigate, and the event is then dropped.
  if (auto frame = Frame()) frame->Navigate(Platform::Runtime::Type::Of<SinglePaneLandingView>());
}

}  // namespace LumivaPro::Views

PLATFORM_TYPE(LumivaPro::Views::LoginRegisterView) {
  type.Base<Platform::UI::Page>();
  type.Factory(&LumivaPro::Views::LoginRegisterView::Create);
}
