#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "network/requests/NetworkType.h"
#include "platform/runtime/IDisposable.h"
#include "platform/threading/Task.h"
#include "shell/ViewModelBase.h"

namespace LumivaPro::Network {

// Backs the sign-in form: the user-name sign-in, the social sign-in buttons, the remembered user
// name and the switch to the forgot-password panel. Each sign-in completes with whether the user
// is signed in and leaves one line of text for every other outcome. User-interface thread.
class LoginViewModel : public Lumiva::ViewModelBase, public Platform::Runtime::IDisposable {
 public:
  using Text = std::optional<std::string>;

  // The local setting that holds the remembered user name.
  static constexpr std::string_view rememberMeConst = "rememberMe";

  // Starts with the remembered user name and listens for the forgot-password panel's close.
  explicit LoginViewModel(std::shared_ptr<Lumiva::Services::ICommonServices> commonServices);
  ~LoginViewModel() override;

  // None when nothing is remembered; every emptiness test treats none as empty.
  const Text& UserName() const { return userName_; }
  void UserName(Text value) { SetProperty(userName_, std::move(value), "UserName"); }
  const std::string& Password() const { return password_; }
  void Password(std::string value) { SetProperty(password_, std::move(value), "Password"); }
  const std::string& ErrorMessage() const { return errorMessage_; }
  void ErrorMessage(std::string value) { SetProperty(errorMessage_, std::move(value), "ErrorMessage"); }
  bool ErrorMessageVisibility() const { return errorMessageVisibility_; }
  void ErrorMessageVisibility(bool value) { SetProperty(errorMessageVisibility_, value, "ErrorMessageVisibility"); }
  bool IsForgotPassword() const { return isForgotPassword_; }
  void IsForgotPassword(bool value) { SetProperty(isForgotPassword_, value, "IsForgotPassword"); }

  // Never fails: a refusal or a failure of the account client gives false with its text.
  Platform::Threading::Task<bool> SignIn();
  // Offline gives false at once; the loading indicator covers the page until the sign-in ends,
  // however it ends.
  Platform::Threading::Task<bool> SocialMedia(NetworkType provider);
  // After a successful sign-in, shows the change-password dialog and waits for it to close.
  Platform::Threading::Task<bool> Microsoft();
  Platform::Threading::Task<bool> Facebook();
  Platform::Threading::Task<bool> Google();
  Platform::Threading::Task<bool> Instagram();

  // Remembers the user name as it is now, an empty one included.
  void RememberMe();
  void Reset();

  void UnSubscribe();
  void Dispose() override;

 private:
  void ForgotPasswordViewClick();

  // The bus holds its targets weakly; this one lives exactly as long as the subscription.
  std::shared_ptr<const void> subscription_;
  Text userName_;
  std::string password_;
  std::string errorMessage_;
  bool errorMessageVisibility_ = false;
  bool isForgotPassword_ = false;
};

}  // namespace LumivaPro::Network
