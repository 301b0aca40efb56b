#pragma once

#include <memory>
#include <string>

#include "platform/threading/Task.h"
#include "platform/ui/media/SolidColorBrush.h"
#include "shell/ViewModelBase.h"

namespace LumivaPro::Network {

// Backs the forgot-password panel: asks the backend to send a reset mail and shows the outcome
// in red or green. User-interface thread.
class ForgotPasswordViewModel : public Lumiva::ViewModelBase {
 public:
  explicit ForgotPasswordViewModel(std::shared_ptr<Lumiva::Services::ICommonServices> commonServices);

  const std::string& EmailAddress() const { return emailAddress_; }
  void EmailAddress(std::string value) { SetProperty(emailAddress_, std::move(value), "EmailAddress"); }
  const std::string& Message() const { return message_; }
  void Message(std::string value) { SetProperty(message_, std::move(value), "Message"); }
  // Opaque red for errors, opaque green for success; none before the first outcome.
  const std::shared_ptr<Platform::UI::SolidColorBrush>& MessageColor() const { return messageColor_; }
  void MessageColor(std::shared_ptr<Platform::UI::SolidColorBrush> value) {
    SetProperty(messageColor_, std::move(value), "MessageColor");
  }

  // Never fails: every outcome ends in a line of text.
  Platform::Threading::Task<void> ResetPassword();
  // Empties the panel and tells the sign-in form to hide it ("Close control").
  void Close();

 private:
  void Show(const std::shared_ptr<Platform::UI::SolidColorBrush>& color, std::string message);

  std::string emailAddress_;
  std::string message_;
  std::shared_ptr<Platform::UI::SolidColorBrush> messageColor_;
  // One brush per colour, so that a repeated outcome is no change.
  std::shared_ptr<Platform::UI::SolidColorBrush> red_;
  std::shared_ptr<Platform::UI::SolidColorBrush> green_;
};

}  // namespace LumivaPro::Network
