/*
 * Signs users in, refreshes the held record and asks for password resets. The sign-in overloads
 * build a form and post it to the login address; their replies, like those of RefreshUser and the
 * sign-up code, go through HandleUserResponce. That method decides whether a reply counts as a
 * signed-in user, and if so holds it, stores it and then sets "user_Id", in that order. A refused
 * or missing reply leaves the held user untouched and comes back as an unsuccessful result.
 */
#include "network/requests/LumivaRequestConnection.h"
#include "network/replies/ReplyReading.h"
#include "network/requests/RequestController.h"
#include "network/replies/ResponseHandler.h"
#include "network/accounts/Tandem.h"
#include "network/accounts/User.h"
#include "platform/net/NetworkInformation.h"
#include "platform/runtime/Ascii.h"
#include "platform/runtime/Exceptions.h"
#include "strings/LocalizedStrings.h"

namespace LumivaPro::Network {

using Platform::Threading::Task;
using State = LoginStateEventArgs::State;

namespace {

std::string Trimmed(std::string_view text) { return std::string(Platform::Runtime::Ascii::Trim(text)); }

}  // namespace

Task<Tandem::Result> Tandem::SignInAsync(std::string username, std::string password) {
  auto form = std::make_shared<RequestPropertyMap>();
  form->Add("username", Trimmed(username));
  // EmailForm trims the password in the same way, so one typed with outer spaces at sign-up
  // matches here.
  form->Add("password", Trimmed(password));
  co_return co_await SignInAsync(form).ConfigureAwait(false);
}

Task<Tandem::Result> Tandem::SignInAsync(std::string auth) {
  auto form = std::make_shared<RequestPropertyMap>();
  form->Add("auth", std::move(auth));
  co_return co_await SignInAsync(form).ConfigureAwait(false);
}

Task<Tandem::Result> Tandem::SignInAsync(std::shared_ptr<RequestPropertyMap> parameters) {
  // The local lives in the coroutine frame, so the client stays alive across the awaits even when
  // the caller lets go of it.
  auto self = Self();
  if (!Platform::Net::NetworkInformation::IsNetworkAvailable()) {
    auto response = std::make_shared<Response>();
    response->reason("NoInternetConnection");
    response->message(LocalizeRes::LocalizedStrings::GetLocalizedResourceByKey("error_message_network"));
    co_return LoginStateEventArgs::Make(false, State::Login, NetworkType::None, response);
  }
  auto controller = std::make_shared<RequestController>(&LumivaRequestConnection::GetLoginUserUrl, RequestType::Post);
  controller->PostParam(std::move(parameters));
  auto reply = co_await controller->DoRequestAsync();
  co_return co_await HandleUserResponce(reply, State::Login, NetworkType::None);
}

// The provider version makes no network test and puts the provider into the result, where the
// public overload reports None.
Task<Tandem::Result> Tandem::SignInAsync(std::shared_ptr<RequestPropertyMap> parameters, NetworkType provider) {
  auto self = Self();
  auto controller = std::make_shared<RequestController>(&LumivaRequestConnection::GetLoginUserUrl, RequestType::Post);
  controller->PostParam(std::move(parameters));
  auto reply = co_await controller->DoRequestAsync();
  co_return co_await HandleUserResponce(reply, State::Login, provider).ConfigureAwait(false);
}

Task<Tandem::Result> Tandem::SignInWithSocialsASync(NetworkType provider, std::string token, std::string jsons) {
  auto form = std::make_shared<RequestPropertyMap>();
  form->Add("provider", Platform::Runtime::Ascii::ToLower(NetworkTypeName(provider)));
  form->Add("token", std::move(token));
  form->Add("auth", std::move(jsons));
  co_return co_await SignInAsync(form, provider).ConfigureAwait(false);
}

Task<Tandem::Result> Tandem::HandleUserResponce(std::shared_ptr<Platform::Net::HttpResponseMessage> result,
                                                LoginStateEventArgs::State loginState, NetworkType provider) {
  auto self = Self();
  if (!result) co_return LoginStateEventArgs::Make(false, loginState, provider);
  // Awaited without ConfigureAwait(false), so that User(user) below raises its notification in the
  // context this method was started in.
  auto body = co_await ReplyReading::BodyAsync(result);
  ResponseHandler<Network::User> handler(*result, body);
  auto user = handler.Result();
  // A reply without a usable key signs nobody in, whatever its status says.
  if (handler.Error() || !user || User::IsBlank(user->key))
    co_return LoginStateEventArgs::Make(false, loginState, provider, user);
  // Holding the user comes before the awaited save, which goes on where the write completed. If
  // the file write fails, the exception leaves here with the user already held and "user_Id" not
  // yet set.
  User(user);
  co_await SaveUserDataAsync(user).ConfigureAwait(false);
  SetUserId(user->id().value_or(""));
  co_return LoginStateEventArgs::Make(true, loginState, provider, user);
}

Task<Tandem::Result> Tandem::RefreshUser() {
  auto self = Self();
  auto controller = std::make_shared<RequestController>(&LumivaRequestConnection::GetUserInfoUrl, RequestType::Get);
  controller->RequestProperties(std::make_shared<RequestPropertyMap>(RequestPropertyMap{{"id", "me"}}));
  auto reply = co_await controller->DoRequestAsync();
  // A refresh passes the same key test as a sign-in: a reply without a key is a failed refresh,
  // and the user held before stays.
  co_return co_await HandleUserResponce(reply, State::Refresh, NetworkType::None).ConfigureAwait(false);
}

Task<void> Tandem::UpdateUser(std::shared_ptr<Network::User> user) {
  if (!user) throw Platform::Runtime::ArgumentNullException("user");
  auto self = Self();
  auto current = User();
  if (!current) co_return;
  // The held record is changed in place, so its key and other fields stay and, as no other record
  // is held, "User" is not raised.
  current->Photos_count(user->Photos_count());
  current->Streams_count(user->Streams_count());
  current->followers_count = user->followers_count;
  current->following_count = user->following_count;
  co_await SaveUserDataAsync(current);
}

Task<std::shared_ptr<Response>> Tandem::ResetPassword(Text email) {
  if (User::IsBlank(email)) co_return nullptr;
  auto self = Self();
  auto controller = std::make_shared<RequestController>(&LumivaRequestConnection::GetResetUrl, RequestType::Post);
  controller->PostParam(std::make_shared<RequestPropertyMap>(RequestPropertyMap{{"user", *email}}));
  auto reply = co_await controller->DoRequestAsync().ConfigureAwait(false);
  // A caller cannot tell a refused reset from a request without a reply or a blank address: all
  // three give null.
  if (!reply || !reply->IsSuccessStatusCode()) co_return nullptr;
  auto body = co_await ReplyReading::BodyAsync(reply).ConfigureAwait(false);
  co_return ResponseHandler<Response>(body).Result();
}

}  // namespace LumivaPro::Network
