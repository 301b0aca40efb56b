#pragma once

#include <memory>

#include "platform/runtime/Event.h"
#include "platform/ui/animation/Storyboard.h"
#include "platform/ui/navigation/Page.h"

namespace LumivaPro::Views {

class ImageAnimation;
class LoginView;
class RegisterView;

// The page shown when nobody is signed in: the sign-in form (shown first) or the registration
// form over a slideshow. Either form's success navigates to the landing page. While loaded, the
// page shows the change-password dialog that the Microsoft sign-in asks the dialog service for.
class LoginRegisterView : public Platform::UI::Page {
 public:
  static std::shared_ptr<LoginRegisterView> Create();

  const std::shared_ptr<Views::LoginView>& LoginView() const noexcept { return loginView_; }
  const std::shared_ptr<RegisterView>& RegView() const noexcept { return regView_; }
  const std::shared_ptr<ImageAnimation>& Animation() const noexcept { return animation_; }

 protected:
  void OnLoadedStateChanged(bool loaded) override;

 private:
  void LoginRegisterView_Loaded();
  void LoginRegisterView_Unloaded();
  void LoginView_ShowRegisterView();
  void RegView_ShowLoginView();
  void NavigateToLanding();

  std::shared_ptr<Views::LoginView> loginView_;
  std::shared_ptr<RegisterView> regView_;
  std::shared_ptr<ImageAnimation> animation_;
  std::shared_ptr<Platform::UI::Storyboard> loginRotateAnimation_;
  std::shared_ptr<Platform::UI::Storyboard> regRotateAnimation_;
  Platform::Runtime::EventToken showRegister_{}, onLogin_{}, showLogin_{}, onRegister_{};
  bool attached_ = false;
};

}  // namespace LumivaPro::Views
