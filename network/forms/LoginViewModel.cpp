/*
 * Drives the sign-in form from stored user name to finished sign-in. SignIn checks the fields,
 * awaits the account client and announces a success on the message bus, while a refusal ends in
 * the error line. The social buttons share SocialMedia, which wraps the sign-in in a loading
 * indicator; Microsoft adds the change-password dialog afterwards. The constructor also subscribes
 * to the forgot-password panel's message, and that subscription must end before the object does.
 */
#include "network/forms/LoginViewModel.h"

#include "network/accounts/AccountEvents.h"
#include "network/forms/ChangePasswordViewModel.h"
#include "network/forms/ForgotPasswordViewModel.h"
#include "network/oauth/SocialAccountsManager.h"
#include "network/accounts/Tandem.h"
#include "platform/runtime/TypeBuilder.h"
#include "shell/AppModel/RootGridPresenterExt.h"
#include "shell/LocalStorageManager.h"
#include "shell/LogManager.h"
#include "shell/ServiceLocator.h"
#include "shell/services/IDialogService.h"
#include "strings/LocalizedStrings.h"

namespace LumivaPro::Network {

using Platform::Threading::Task;

namespace {

// A key without a translation is shown as it stands, so the user still sees some text.
std::string Localized(std::string_view key) {
  return LocalizeRes::LocalizedStrings::GetLocalizedResourceByKey(key).value_or(std::string(key));
}

}  // namespace

LoginViewModel::LoginViewModel(std::shared_ptr<Lumiva::Services::ICommonServices> commonServices)
    : ViewModelBase(std::move(commonServices)), subscription_(std::make_shared<int>(0)) {
  std::string remembered;
  // Writes the field directly instead of using the setter: during construction there is no
  // listener to notify yet.
  if (::AppModel::LocalStorageManager::TryGetValue(rememberMeConst, remembered)) userName_ = std::move(remembered);
  // The handler captures a plain this pointer, which is why the destructor unsubscribes. It looks
  // at neither the message text nor the flag.
  MessageService()->Subscribe<ForgotPasswordViewModel, bool>(
      subscription_, [this](const std::shared_ptr<ForgotPasswordViewModel>&, const std::string&, const bool&) {
        ForgotPasswordViewClick();
      });
}

LoginViewModel::~LoginViewModel() { UnSubscribe(); }

void LoginViewModel::ForgotPasswordViewClick() { IsForgotPassword(false); }

// Resetting the token makes a second call do nothing, so Dispose followed by the destructor
// unsubscribes once.
void LoginViewModel::UnSubscribe() {
  if (!subscription_) return;
  MessageService()->Unsubscribe<ForgotPasswordViewModel>(subscription_);
  subscription_.reset();
}

void LoginViewModel::Dispose() { UnSubscribe(); }

Task<bool> LoginViewModel::SignIn() {
  auto self = std::static_pointer_cast<LoginViewModel>(shared_from_this());
  // Hides the error of an earlier attempt before anything is checked.
  ErrorMessageVisibility(false);
  if (!UserName() || UserName()->empty()) {
    ErrorMessage(Localized("empty_usename"));
    ErrorMessageVisibility(true);
    co_return false;
  }
  if (Password().empty()) {
    ErrorMessage("Password field cannot be empty");
    ErrorMessageVisibility(true);
    co_return false;
  }
  // Remains empty when the call throws; the code then falls through to the general error text.
  Tandem::Result result;
  try {
    result = co_await Tandem::Current()->SignInAsync(*UserName(), Password());
  } catch (...) {
    // A transport or storage failure: the form must not hang under its loading indicator.
    Managers::LogManager::LogError(std::current_exception());
  }
  if (result && result->Success) {
    AccountEvents::LogRegistrationDone(NetworkType::None, "login");
    // Passes the whole result on, so that receivers need not ask the account client again.
    MessageService()->Send<LoginViewModel, LoginStateEventArgs>(self, "Logged In", result);
    co_return true;
  }
  std::optional<std::string> message;
  if (result && result->Responce) message = result->Responce->message();
  // A message from the backend is shown unchanged; none or an empty one gives the localized
  // general text.
  ErrorMessage(message && !message->empty() ? *message : Localized("error_message_something_wrong"));
  ErrorMessageVisibility(!ErrorMessage().empty());
  co_return false;
}

Task<bool> LoginViewModel::SocialMedia(NetworkType provider) {
  auto self = shared_from_this();
  bool success = false;
  ::AppModel::RootGridPresenterLoadingExt::Source loading;
  // Tells whether the indicator was really started. If the connectivity test throws, loading is
  // still a default value and must not be cancelled.
  bool showing = false;
  try {
    if (!co_await Tandem::IsInternet()) co_return false;
    loading = ::AppModel::RootGridPresenterLoadingExt::ShowLoadingUntilCanceled(
        Platform::Runtime::Value(self), Platform::Threading::CancellationToken::None(), ::AppModel::LoadingState::Center);
    showing = true;
    auto result = co_await SocialAccountsManager::Instance()->HandleOtherSocialsSignIn(
        provider, Platform::Threading::CancellationToken::None(), true, StaticPermissions::FacebookPermissions(),
        nullptr, false);
    success = result && result->Success;
  } catch (...) {
    Managers::LogManager::LogError(std::current_exception());
  }
  // Reached after a success, a refusal and an exception alike, so the indicator cannot outlive the
  // sign-in.
  if (showing) loading.Cancel();
  co_return success;
}

Task<bool> LoginViewModel::Microsoft() {
  auto self = shared_from_this();
  const bool signedIn = co_await SocialMedia(NetworkType::Microsoft);
  // The dialog changes the password of the signed-in user, so it makes sense only after a success.
  if (!signedIn) co_return false;
  try {
    auto dialogs = ServiceLocator::Current()->GetService<Lumiva::Services::IDialogService>();
    co_await dialogs->ShowAsync(std::string(ChangePasswordViewModel::DialogKind), Platform::Runtime::Value());
  } catch (...) {
    // The user is signed in whether or not the dialog could be shown (the pages register it).
    Managers::LogManager::LogError(std::current_exception());
  }
  co_return signedIn;
}

Task<bool> LoginViewModel::Facebook() { return SocialMedia(NetworkType::Facebook); }

Task<bool> LoginViewModel::Google() { return SocialMedia(NetworkType::Google); }

Task<bool> LoginViewModel::Instagram() { return SocialMedia(NetworkType::Instagram); }

// No user name is stored as an empty text. The constructor then reads back an empty name, which
// SignIn rejects just as it does a missing one.
void LoginViewModel::RememberMe() {
  if (::AppModel::LocalStorageManager::ContainsKey(rememberMeConst))
    ::AppModel::LocalStorageManager::RemoveValue(rememberMeConst);
  ::AppModel::LocalStorageManager::SetValue(rememberMeConst, UserName().value_or(""));
}

// Leaves the remembered name in local storage, and only hides the error line without clearing its
// text.
void LoginViewModel::Reset() {
  UserName(std::string());
  Password(std::string());
  ErrorMessageVisibility(false);
}

}  // namespace LumivaPro::Network

PLATFORM_TYPE(LumivaPro::Network::LoginViewModel) {
  using M = LumivaPro::Network::LoginViewModel;
  type.Base<Lumiva::ViewModelBase>();
  type.Property("UserName", &M::UserName, &M::UserName);
  type.Property("Password", &M::Password, &M::Password);
  type.Property("ErrorMessage", &M::ErrorMessage, &M::ErrorMessage);
  type.Property("ErrorMessageVisibility", &M::ErrorMessageVisibility, &M::ErrorMessageVisibility);
  type.Property("IsForgotPassword", &M::IsForgotPassword, &M::IsForgotPassword);
}
