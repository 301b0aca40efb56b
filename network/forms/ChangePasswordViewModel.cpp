/*
 * Runs a password change from button click to dialog result. The click handler takes a deferral,
 * awaits ChangePassword and cancels the closing if that gave false. ChangePassword checks the form
 * locally, posts the password, and sorts the answer into an error, a success or a refusal. The
 * view model and the dialog share the model, whose error line carries the text for the user.
 */
#include "network/forms/ChangePasswordViewModel.h"

#include "network/requests/LumivaRequestUrlConstructor.h"
#include "network/replies/ReplyReading.h"
#include "network/requests/RequestController.h"
#include "network/replies/ResponseHandler.h"
#include "network/accounts/Tandem.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"
#include "shell/LogManager.h"

namespace LumivaPro::Network {

using Platform::Threading::Task;
using Platform::UI::ContentDialogButtonClickEventArgs;
using Platform::UI::ContentDialogClosingEventArgs;
using Platform::UI::ContentDialogResult;

ChangePasswordViewModel::ChangePasswordViewModel() : model_(std::make_shared<ChangePasswordModel>()) {}

Task<void> ChangePasswordViewModel::ChangePasswordClick(const std::shared_ptr<Platform::Runtime::Object>&,
                                                        ContentDialogButtonClickEventArgs& args) {
  // Keeps this object alive across the suspension, because the coroutine itself holds only a plain
  // this pointer.
  auto self = shared_from_this();
  // Taken before the first suspension: the dialog keeps the arguments until it is completed.
  auto deferral = args.GetDeferral();
  result_ = co_await ChangePassword();
  // Must be set before the deferral completes, since the dialog then acts on the arguments.
  args.Cancel(!result_);
  deferral->Complete();
}

void ChangePasswordViewModel::Closing(const std::shared_ptr<Platform::Runtime::Object>&,
                                      ContentDialogButtonClickEventArgs& args) {
  args.Cancel(false);
}

void ChangePasswordViewModel::ChangePasswordDialog_Closing(const std::shared_ptr<Platform::Runtime::Object>&,
                                                           ContentDialogClosingEventArgs& args) {
  if (args.Result() == ContentDialogResult::None) args.Cancel(true);
}

// Stops at the first problem, so a mismatch is reported only when both fields are filled: "abc"
// with an empty confirmation gives the confirm-is-empty text. The comparison is exact, case
// included.
bool ChangePasswordViewModel::IsValid() {
  if (model_->Password().empty()) {
    model_->ErrorMessage("Password is empty");
    return false;
  }
  if (model_->ConfirmPassword().empty()) {
    model_->ErrorMessage("Confirm Password is empty");
    return false;
  }
  if (model_->Password() != model_->ConfirmPassword()) {
    model_->ErrorMessage("Confirm Password not matched with password");
    return false;
  }
  return true;
}

Task<bool> ChangePasswordViewModel::ChangePassword() {
  auto self = shared_from_this();
  // Clears the text of an earlier attempt, so that it does not stand beside the new request.
  model_->ErrorMessage("");
  if (!IsValid()) co_return false;
  try {
    auto controller =
        std::make_shared<RequestController>(&LumivaRequestUrlConstructor::GetUpdateUserUrl, RequestType::Post);
    // Lumiva: the user's API key goes with it, to the backend's origin only.
    controller->RequestServerType(RequestController::ServerType::Lumiva);
    // Only the password is sent; the confirmation has done its work in IsValid.
    controller->PostParam(std::make_shared<RequestPropertyMap>(RequestPropertyMap{{"password", model_->Password()}}));
    auto reply = co_await controller->DoRequestAsync();
    if (!reply) co_return false;
    auto body = co_await ReplyReading::BodyAsync(reply);
    ResponseHandler<Response> handler(*reply, body);
    if (handler.Error()) {
      model_->ErrorMessage(Platform::Runtime::MessageOf(handler.Error()));
    } else if (handler.Result() && handler.Result()->IsSucsses()) {
      // The stored user data is written again only once the backend has accepted the change.
      auto tandem = Tandem::Current();
      co_await tandem->SaveUserDataAsync(tandem->User());
      co_return true;
    } else {
      // A refusal shows the backend's own words, or an empty line if it gave none.
      model_->ErrorMessage(handler.Result() ? handler.Result()->message().value_or("") : "");
    }
  } catch (...) {
    Managers::LogManager::LogError(std::current_exception());
  }
  co_return false;
}

}  // namespace LumivaPro::Network

PLATFORM_TYPE(LumivaPro::Network::ChangePasswordViewModel) {
  using M = LumivaPro::Network::ChangePasswordViewModel;
  type.Property("Model", &M::Model);
  type.Property("Result", &M::Result);
}
