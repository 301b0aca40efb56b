/*
 * Validates the edited profile, posts the changed fields and copies the accepted values to the
 * signed-in user. A save runs from OnSaveClick through Validate, Save and Send to UpdateUser;
 * canSave_ is false meanwhile and shuts out a second one. Results are shown through Present, which
 * does not hold up the save. Cancel swaps in a new model instead of undoing the edits one by one.
 */
#include "start/preferences/UserSettingsViewModel.h"

#include <exception>

#include "network/accounts/Tandem.h"
#include "network/replies/ReplyReading.h"
#include "network/replies/ResponseHandler.h"
#include "network/requests/LumivaRequestUrlConstructor.h"
#include "network/requests/RequestController.h"
#include "platform/globalization/Regex.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/threading/UnhandledErrors.h"
#include "shell/LogManager.h"
#include "shell/controls/MessageDialog.h"
#include "start/preferences/PreferenceTexts.h"

namespace Lumiva::ViewModels::AppSettingsExplorers {

using LumivaPro::Managers::LogManager;
using LumivaPro::Network::RequestPropertyMap;
using LumivaPro::Network::Tandem;
using Platform::Threading::Task;

namespace {

// Three to twenty ASCII letters, digits, underscores or hyphens: "ab" fails, "ab_1" passes.
constexpr const char* kUserNamePattern = "^[A-Za-z0-9_-]{3,20}$";
// Separators must stand between word characters and the domain needs a dot: the local part
// "first.last" passes, "first..last" does not.
constexpr const char* kEmailPattern = R"(^\w+([-+.']\w+)*@\w+([-.]\w+)*\.\w+([-.]\w+)*$)";

bool IsBlank(const std::string& text) { return LumivaPro::Network::User::IsBlank(text); }

// Null both when there is no Tandem and when it holds no user.
std::shared_ptr<LumivaPro::Network::User> SignedInUser() {
  auto tandem = Tandem::Current();
  return tandem ? tandem->User() : nullptr;
}

std::string SomethingWrong() { return PreferenceText("error_message_something_wrong", "Something went wrong."); }

// Takes the text by value because the coroutine can outlive the call that started it.
Platform::Threading::FireAndForget Present(std::string message) {
  try {
    co_await Lumiva::Controls::MessageDialog::Create(message)->ShowAsync();
  } catch (const Platform::Runtime::InvalidOperationException&) {
    // Another dialog is open: the message would be refused. Only the fact is logged, never the text.
    LogManager::LogError(std::make_exception_ptr(
        Platform::Runtime::InvalidOperationException("A profile message was dropped: a dialog is already open.")));
  }
}

}  // namespace

UserSettingsViewModel::UserSettingsViewModel() : model_(std::make_shared<Model_t>(SignedInUser())) {}

void UserSettingsViewModel::ShowErrorMessage(std::string message) { Present(std::move(message)); }

Task<void> UserSettingsViewModel::OnSaveClick() {
  auto self = shared_from_this();
  // Save itself does not validate, so the check belongs here; canSave_ is tested first to keep a
  // press during a save from opening a message.
  if (!canSave_ || !Validate()) co_return;
  co_await Save();
}

void UserSettingsViewModel::OnCancelClick() { Model(std::make_shared<Model_t>(SignedInUser())); }

// Checks the whole model, not just the edits, so an empty stored name blocks a save of the e-mail
// alone. Blank tests come before the patterns to give an empty field its own message.
bool UserSettingsViewModel::Validate() {
  const auto& m = *model_;
  auto fail = [](std::string_view key, std::string_view english) {
    ShowErrorMessage(PreferenceText(key, english));
    return false;
  };
  // Two empty passwords match, which lets a save without a password change through.
  if (m.ConfirmPassword() != m.Password())
    return fail("error_edit_pwd_not_match_with_confirm", "Passwords do not match");
  if (IsBlank(m.UserName())) return fail("error_empty_username", "Error, empty username.");
  if (!Platform::Globalization::Regex::IsMatch(m.UserName(), kUserNamePattern))
    return fail("username_must_be",
                "Username should contain only letters, numbers and hyphen and must be between 3 and 20 character long");
  if (IsBlank(m.Name())) return fail("error_empty_name", "Name field cannot be empty.");
  if (IsBlank(m.Email())) return fail("error_empty_email", "Error, empty e-mail.");
  if (!Platform::Globalization::Regex::IsMatch(m.Email(), kEmailPattern))
    return fail("error_invalid_email", "Username/Email format is not valid.");
  return true;
}

Task<void> UserSettingsViewModel::Save() {
  auto self = shared_from_this();
  if (!canSave_) co_return;
  if (model_->ChangedProperties().Count() == 0) {
    ShowErrorMessage("No changes detected");
    co_return;
  }
  // Set before the first suspension, so another call finds the save running.
  CanSave(false);
  try {
    co_await Send(model_->ChangedProperties());
  } catch (...) {
    // The exception ends here, so CanSave(true) below is reached after a failed save too.
    LogManager::LogError(std::current_exception());
    ShowErrorMessage(SomethingWrong());
  }
  CanSave(true);
}

// `changes` is this call's own copy: edits made while the request runs alter neither what
// ForgetChanges compares nor what the user record takes.
Task<void> UserSettingsViewModel::Send(RequestPropertyMap changes) {
  auto self = shared_from_this();
  // Cancel may replace model_ during the request; the changes must be forgotten in the model they
  // came from.
  auto model = model_;
  if (!SignedInUser()) {
    ShowErrorMessage(SomethingWrong());
    co_return;
  }
  auto controller = std::make_shared<LumivaPro::Network::RequestController>(
      &LumivaPro::Network::LumivaRequestUrlConstructor::GetUpdateUserUrl, LumivaPro::Network::RequestType::Post);
  // The user's API key goes with it, to the backend's origin only.
  controller->RequestServerType(LumivaPro::Network::RequestController::ServerType::Lumiva);
  controller->PostParam(std::make_shared<RequestPropertyMap>(changes));
  auto reply = co_await controller->DoRequestAsync();
  if (!reply) {
    ShowErrorMessage("Error");
    co_return;
  }
  auto body = co_await LumivaPro::Network::ReplyReading::BodyAsync(reply);
  LumivaPro::Network::ResponseHandler<LumivaPro::Network::Response> handler(*reply, body);
  const auto& envelope = handler.Result();
  if (!handler.Error() && envelope && envelope->IsSucsses()) {
    // Comes before ForgetChanges, so a throw while storing leaves the changes recorded for another
    // try.
    co_await UpdateUser(changes);
    model->ForgetChanges(changes);
    ShowErrorMessage("Your settings saved successfully");
    co_return;
  }
  // The backend's own explanation takes precedence over the general text.
  if (envelope && !envelope->message().value_or("").empty()) {
    ShowErrorMessage(*envelope->message());
    co_return;
  }
  if (handler.Error()) LogManager::LogError(handler.Error());
  ShowErrorMessage(SomethingWrong());
}

// Copies just the fields present in `saved`; a changed password is not put into the user record.
Task<void> UserSettingsViewModel::UpdateUser(const RequestPropertyMap& saved) {
  auto tandem = Tandem::Current();
  auto user = tandem ? tandem->User() : nullptr;
  // The user is looked up again after the request and may be gone by now.
  if (!user) co_return;
  if (auto value = saved.TryGet("username")) user->username(*value);
  if (auto value = saved.TryGet("name")) user->name(*value);
  if (auto value = saved.TryGet("email")) user->email = *value;
  if (auto value = saved.TryGet("status_message")) user->status_message(*value);
  co_await tandem->SaveUserDataAsync(user);
}

}  // namespace Lumiva::ViewModels::AppSettingsExplorers

PLATFORM_TYPE(Lumiva::ViewModels::AppSettingsExplorers::UserSettingsViewModel) {
  using M = Lumiva::ViewModels::AppSettingsExplorers::UserSettingsViewModel;
  type.Base<Lumiva::ViewModels::AppSettingsViewModel>();
  type.Property("Model", &M::Model, &M::Model);
  type.Property("CanSave", &M::CanSave);
}
