#pragma once

#include <memory>

#include "network/forms/RegisterViewModel.h"
#include "platform/runtime/Event.h"
#include "platform/threading/UnhandledErrors.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/core/UserControl.h"

namespace LumivaPro::Views {

// The registration form over RegisterViewModel. "registration_open_pc" is logged each time the
// form becomes visible on a loaded page. The Register button is off while a registration runs.
class RegisterView : public Platform::UI::UserControl {
 public:
  using FormEvent = Platform::Runtime::Event<const std::shared_ptr<Platform::Runtime::Object>&, const Platform::Runtime::EventArgs&>;

  static std::shared_ptr<RegisterView> Create();

  const std::shared_ptr<Network::RegisterViewModel>& RegisterViewModel() const { return viewModel_; }

  FormEvent OnRegister;
  FormEvent ShowLoginView;

 protected:
  void OnLoadedStateChanged(bool loaded) override;
  void OnPropertyChanged(const Platform::UI::DependencyPropertyChangedEventArgs& args) override;

 private:
  Platform::Threading::FireAndForget Register_Click();
  void ShowLoginview();
  void ShowState();
  void LogOpening();

  std::shared_ptr<Network::RegisterViewModel> viewModel_;
  std::shared_ptr<Platform::UI::Button> register_;
  std::shared_ptr<Platform::UI::Button> signIn_;
  // Shown or hidden on each change of the view model's state.
  std::shared_ptr<Platform::UI::FrameworkElement> userNameEmptyError_, nameEmptyError_, emailEmptyError_,
      passwordEmptyError_, passValidationBlock_;
  Platform::Runtime::EventToken registerToken_{}, signInToken_{}, stateToken_{};
  bool attached_ = false;
};

}  // namespace LumivaPro::Views
