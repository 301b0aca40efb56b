/*
 * Creates backend accounts from an e-mail form or a provider's profile and signs the new user in.
 * The public methods build a form and, directly or through SignUpSocialFormAsync, reach the
 * private SignUpAsync, which posts it to the register address. Its reply goes to
 * HandleUserResponce, so a successful sign-up also holds and stores the user. SignUpSocialsAsync
 * unpacks a profile and chooses the provider method. A missing required name or e-mail raises an
 * exception, while a failed request or reply comes back as an unsuccessful result.
 */
#include "network/requests/LumivaRequestConnection.h"
#include "network/requests/RequestController.h"
#include "network/accounts/ProviderUsers.h"
#include "network/accounts/Tandem.h"
#include "network/accounts/User.h"
#include "platform/runtime/Exceptions.h"
#include "platform/net/NetworkInformation.h"
#include "platform/runtime/Ascii.h"
#include "shell/LogManager.h"

namespace LumivaPro::Network {

using Platform::Threading::Task;
using State = LoginStateEventArgs::State;

namespace {
std::string TrimmedField(std::string_view text) { return std::string(Platform::Runtime::Ascii::Trim(text)); }
}  // namespace

// The name goes as given. The other three lose their outer white space, as the username and
// password do at sign-in, so the same typed text matches later.
std::shared_ptr<RequestPropertyMap> Tandem::EmailForm(const std::string& name, const std::string& email,
                                                      const std::string& username, const std::string& password) {
  auto form = std::make_shared<RequestPropertyMap>();
  form->Add("name", name);
  form->Add("email", TrimmedField(email));
  form->Add("username", TrimmedField(username));
  form->Add("password", TrimmedField(password));
  return form;
}

Task<Tandem::Result> Tandem::SignUpAsync(std::string name, std::string email, std::string username,
                                         std::string password) {
  auto form = EmailForm(name, email, username, password);
  co_return co_await SignUpAsync(form, nullptr, SignUpKind::Email, NetworkType::None).ConfigureAwait(false);
}

Task<Tandem::Result> Tandem::SignUpAsync(std::string name, std::string email, std::string username,
                                         std::string password, std::shared_ptr<Lumiva::IO::VFile> file) {
  auto form = EmailForm(name, email, username, password);
  co_return co_await SignUpAsync(form, std::move(file), SignUpKind::Email, NetworkType::None).ConfigureAwait(false);
}

Task<Tandem::Result> Tandem::SignUpAsync(std::string name, std::string email, std::string username,
                                         std::string password, Text uri) {
  auto form = EmailForm(name, email, username, password);
  if (uri && !uri->empty()) form->Add("photo", *uri);
  // Without ConfigureAwait(false) this overload returns to the caller's context, unlike the two
  // above.
  co_return co_await SignUpAsync(form, nullptr, SignUpKind::Email, NetworkType::None);
}

Task<Tandem::Result> Tandem::SignUpAsync(std::shared_ptr<RequestPropertyMap> parameters,
                                         std::shared_ptr<Lumiva::IO::VFile> file, SignUpKind kind,
                                         NetworkType provider) {
  auto self = Self();
  if (kind == SignUpKind::Email && !Platform::Net::NetworkInformation::IsNetworkAvailable()) {
    auto response = std::make_shared<Response>();
    response->reason("NoInternetConnection");
    co_return LoginStateEventArgs::Make(false, State::Login, NetworkType::None, response);
  }
  // Tells two kinds of failure apart. While it is false the request itself failed, which the
  // request pipeline has logged; once it is true the failure came from reading or storing the
  // user, and the catch below logs it.
  bool sent = false;
  try {
    auto controller = std::make_shared<RequestController>(&LumivaRequestConnection::GetRegisterUrl, RequestType::Post);
    if (file) controller->FileProperty(BaseRequestController::FileList{{file, "path"}});
    controller->PostParam(std::move(parameters));
    if (kind == SignUpKind::Social) controller->ExtraHeaderProperty({"platform", "windows"});
    auto reply = co_await controller->DoRequestAsync();
    sent = true;
    // Awaiting here, inside the try, brings a failure of the reading or saving into the catch
    // below.
    co_return co_await HandleUserResponce(reply, State::Register, provider).ConfigureAwait(false);
  } catch (...) {
    // The pipeline logged its own failures already.
    if (sent) Managers::LogManager::LogError(std::current_exception());
  }
  // C++ allows no co_await inside a catch handler, so the failure result is made after it. The
  // null reply takes the first exit of HandleUserResponce and gives an unsuccessful Register
  // result with the provider and no record.
  co_return co_await HandleUserResponce(nullptr, State::Register, provider).ConfigureAwait(false);
}

Task<Tandem::Result> Tandem::SignUpSocialsAsync(NetworkType provider, std::shared_ptr<NetworkData> data,
                                                std::string accessToken, std::string userName) {
  // Stays empty when the provider is none of the three or the profile is of another kind. A null
  // `data` casts to null and ends the same way, so the test at the end returns null.
  Task<Result> signUp;
  Text token = std::move(accessToken);
  Text user = std::move(userName);
  if (provider == NetworkType::Facebook) {
    if (auto facebook = std::dynamic_pointer_cast<FacebookUser>(data))
      signUp = SignUpFbAsync(provider, facebook->id, facebook->ProfilePictureUrl(), facebook->email, token,
                             facebook->name, facebook->email, user);
  } else if (provider == NetworkType::Google) {
    // A Google profile without an e-mail makes SignUpSocialFormAsync throw, since the address is
    // passed on as it is.
    if (auto google = std::dynamic_pointer_cast<GoogleInfo>(data))
      signUp = SignUpGoogleAsync(provider, google->id, google->email, google->name, google->picture, token,
                                 google->Json(), google->name, google->email, user);
  } else if (provider == NetworkType::Microsoft) {
    if (auto live = std::dynamic_pointer_cast<LiveUser>(data)) {
      // SignUpMsAsync requires an e-mail and an absent one would throw, so a missing account
      // address becomes an empty text.
      Text email = live->emails && live->emails->account ? live->emails->account : Text("");
      signUp = SignUpMsAsync(provider, live->id, email, live->name, live->PictureUrl(), token, live->Json(), live->name,
                             email, user);
    }
  }
  if (!signUp) co_return nullptr;
  co_return co_await signUp.ConfigureAwait(false);
}

namespace {

// `fields` refers to a temporary list in the caller's expression, so its values must be copied
// before returning; this must not become a coroutine.
std::shared_ptr<RequestPropertyMap> SocialForm(NetworkType provider,
                                               std::initializer_list<std::pair<const char*, Tandem::Text>> fields) {
  auto form = std::make_shared<RequestPropertyMap>();
  form->Add("provider", Platform::Runtime::Ascii::ToLower(NetworkTypeName(provider)));
  for (const auto& [key, value] : fields) form->Add(key, value.value_or(""));
  return form;
}

}  // namespace

Task<Tandem::Result> Tandem::SignUpSocialFormAsync(NetworkType provider, std::shared_ptr<RequestPropertyMap> form,
                                                   const Text& name, const Text& email, Email emailNeed,
                                                   const Text& password) {
  // Absent and empty are different here: an absent name throws before anything is sent, while an
  // empty one passes. For Facebook an absent e-mail is sent as an empty field.
  if (!name) throw Platform::Runtime::ArgumentNullException("name");
  if (emailNeed == Email::Required && !email) throw Platform::Runtime::ArgumentNullException("email");
  form->Add("name", TrimmedField(*name));
  form->Add("email", TrimmedField(email.value_or("")));
  if (!User::IsBlank(password)) form->Add("password", *password);
  co_return co_await SignUpAsync(form, nullptr, SignUpKind::Social, provider).ConfigureAwait(false);
}

Task<Tandem::Result> Tandem::SignUpFbAsync(NetworkType provider, Text fb_id, Text fburl, Text fb_email, Text fb_token,
                                           Text name, Text email, Text, Text password) {
  auto form = SocialForm(provider, {{"fb_id", fb_id}, {"fb_email", fb_email}, {"fb_token", fb_token}, {"fb_url", fburl}});
  return SignUpSocialFormAsync(provider, std::move(form), name, email, Email::Optional, password);
}

Task<Tandem::Result> Tandem::SignUpGoogleAsync(NetworkType provider, Text gg_id, Text gg_email, Text gg_name,
                                               Text gg_url, Text gg_token, Text gg_data, Text name, Text email, Text,
                                               Text password) {
  auto form = SocialForm(provider, {{"gg_id", gg_id},
                                    {"gg_email", gg_email},
                                    {"gg_name", gg_name},
                                    {"gg_url", gg_url},
                                    {"gg_token", gg_token},
                                    {"gg_data", gg_data}});
  return SignUpSocialFormAsync(provider, std::move(form), name, email, Email::Required, password);
}

Task<Tandem::Result> Tandem::SignUpMsAsync(NetworkType provider, Text ms_id, Text ms_email, Text ms_name, Text,
                                           Text ms_token, Text ms_data, Text name, Text email, Text, Text password) {
  auto form = SocialForm(provider, {{"ms_id", ms_id},
                                    {"ms_email", ms_email},
                                    {"ms_name", ms_name},
                                    {"ms_token", ms_token},
                                    {"ms_data", ms_data}});
  // Required tests presence, not content: the empty address SignUpSocialsAsync may pass gets
  // through, an absent one does not.
  return SignUpSocialFormAsync(provider, std::move(form), name, email, Email::Required, password);
}

}  // namespace LumivaPro::Network
