#pragma once

#include <memory>

#include "network/forms/ForgotPasswordViewModel.h"
#include "platform/runtime/Event.h"
#include "platform/threading/UnhandledErrors.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/core/UserControl.h"

namespace LumivaPro::Views {

// The forgot-password panel inside the sign-in form: one box for the user name or e-mail, a reset
// button (off while its request runs) and a close button.
class ForgotPasswordView : public Platform::UI::UserControl {
 public:
  static std::shared_ptr<ForgotPasswordView> Create();

  const std::shared_ptr<Network::ForgotPasswordViewModel>& ForgotPasswordViewModel() const { return viewModel_; }

 protected:
  void OnLoadedStateChanged(bool loaded) override;

 private:
  Platform::Threading::FireAndForget ResetBtn_Click();

  std::shared_ptr<Network::ForgotPasswordViewModel> viewModel_;
  std::shared_ptr<Platform::UI::Button> resetBtn_;
  std::shared_ptr<Platform::UI::Button> closeBtn_;
  Platform::Runtime::EventToken resetToken_{}, closeToken_{};
  bool attached_ = false;
};

}  // namespace LumivaPro::Views
