/*
 * Sends a reset request for the typed address and reports the outcome as a coloured line.
 * ResetPassword first handles an empty address locally, then turns a thrown failure into a missing
 * reply, so that one path at the end covers every unsuccessful case. Close empties the texts and
 * sends a message, which the sign-in view model receives through its own subscription.
 */
#include "network/forms/ForgotPasswordViewModel.h"

#include "network/accounts/Tandem.h"
#include "platform/runtime/TypeBuilder.h"
#include "shell/LogManager.h"
#include "strings/LocalizedStrings.h"

namespace LumivaPro::Network {

using Platform::Threading::Task;
using Platform::UI::Color;
using Platform::UI::SolidColorBrush;

ForgotPasswordViewModel::ForgotPasswordViewModel(std::shared_ptr<Lumiva::Services::ICommonServices> commonServices)
    : ViewModelBase(std::move(commonServices)),
      red_(std::make_shared<SolidColorBrush>(Color::FromArgb(255, 255, 0, 0))),
      green_(std::make_shared<SolidColorBrush>(Color::FromArgb(255, 0, 255, 0))) {}

// The colour changes before the text, so a new message never appears in the colour of the previous
// outcome.
void ForgotPasswordViewModel::Show(const std::shared_ptr<SolidColorBrush>& color, std::string message) {
  MessageColor(color);
  Message(std::move(message));
}

Task<void> ForgotPasswordViewModel::ResetPassword() {
  auto self = shared_from_this();
  Message(std::string());
  if (EmailAddress().empty()) {
    Show(red_, "Email Address field cannot be empty");
    co_return;
  }
  // Stays null if the request throws, which leads to the general error text below.
  std::shared_ptr<Response> reply;
  try {
    reply = co_await Tandem::Current()->ResetPassword(EmailAddress());
  } catch (...) {
    Managers::LogManager::LogError(std::current_exception());
  }
  if (reply && reply->IsSucsses()) {
    Show(green_, "Password reset request was successful! Please check your email to reset your password.");
    co_return;
  }
  // No reply, a failure or a refusal without words: the panel still says that it did not work.
  std::optional<std::string> message;
  if (reply) message = reply->message();
  // The backend's words win; a missing or an empty message is replaced by the localized general
  // one.
  if (!message || message->empty())
    message = LocalizeRes::LocalizedStrings::GetLocalizedResourceByKey("error_message_something_wrong");
  Show(red_, message.value_or(""));
}

void ForgotPasswordViewModel::Close() {
  Message(std::string());
  EmailAddress(std::string());
  // The sender and argument types must match those in LoginViewModel's Subscribe call. The cast is
  // needed because shared_from_this yields a pointer to a base type.
  MessageService()->Send<ForgotPasswordViewModel, bool>(std::static_pointer_cast<ForgotPasswordViewModel>(shared_from_this()),
                                                        "Close control", true);
}

}  // namespace LumivaPro::Network

PLATFORM_TYPE(LumivaPro::Network::ForgotPasswordViewModel) {
  using M = LumivaPro::Network::ForgotPasswordViewModel;
  type.Base<Lumiva::ViewModelBase>();
  type.Property("EmailAddress", &M::EmailAddress, &M::EmailAddress);
  type.Property("Message", &M::Message, &M::Message);
  type.Property("MessageColor", &M::MessageColor, &M::MessageColor);
}
