#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/io/VFile.h"
#include "network/accounts/IAccountState.h"
#include "network/accounts/LoginStateEventArgs.h"
#include "network/paging/NetworkData.h"
#include "network/requests/NetworkType.h"
#include "network/requests/RequestPropertyMap.h"
#include "platform/net/HttpResponseMessage.h"
#include "platform/runtime/Event.h"
#include "platform/threading/Task.h"
#include "shell/BindableBase.h"

namespace LumivaPro::Network {

class TandemSettings;

// The account client: who is signed in, kept across restarts (the user record in the local
// folder, its API key in the credential store), and the account operations. The request layer
// reads it on every request to the backend, from any thread.
//
// Where an operation "goes on where the awaited work completed" it does not return to the
// caller's context: a caller that touches bound state afterwards returns to its thread itself.
class Tandem : public Lumiva::BindableBase, public IAccountState {
 public:
  using Result = std::shared_ptr<LoginStateEventArgs>;
  using Handler = std::function<void(const std::shared_ptr<Tandem>&, const Result&)>;
  using Text = std::optional<std::string>;

  // The stored user, relative to the local folder.
  static constexpr std::string_view UserFilePath = "LMuser_data/user.json";

  // The one account client of the process, registered as the account state on creation.
  static std::shared_ptr<Tandem> Instance();
  // The registered account state when it is an account client (a test's restart), else Instance.
  static std::shared_ptr<Tandem> Current();
  // Gives the shell's start-up the restore of the stored user and the signed-in test.
  static void RegisterStartupHooks();

  std::shared_ptr<Network::User> User() const override;
  // Only the account client's own operations (restore, sign-in, sign-up, log-out) set it.
  // Raises "User" when another record is held afterwards.
  void User(std::shared_ptr<Network::User> user);

  // Latches true, without a notification, whenever it is read while a user with a non-blank key
  // is held; only the log-out clears it. Any thread.
  bool IsSignedIn();
  void IsSignedIn(bool value);
  std::shared_ptr<TandemSettings> SettingsItem() const;
  LoginStateEventArgs::State State() const { return state_; }
  void State(LoginStateEventArgs::State value) { state_ = value; }

  Platform::Runtime::Event<const std::shared_ptr<Tandem>&, const Result&> OnLogIn;
  Platform::Runtime::Event<const std::shared_ptr<Tandem>&, const Result&> OnLogOut;
  Handler OnChangedHandler;

  // The stored user and its key from the credential store; a legacy file's key moves into the
  // store. Goes on where the file was read.
  Platform::Threading::Task<void> ReadUser();
  // Holds `user` (an absent or empty key takes the held user's) and stores it. A failed file
  // write fails the operation; a refused key write only leaves the key in memory for this run.
  Platform::Threading::Task<void> SaveUserDataAsync(std::shared_ptr<Network::User> user);
  // The stored record, without changing anything.
  Platform::Threading::Task<std::shared_ptr<Network::User>> GetUser();
  // True at once with internet access; else the no-network question is shown (on the
  // user-interface thread whatever the caller's) and the answer is false.
  static Platform::Threading::Task<bool> IsInternet();
  static bool IsInternetWithoutMessage();

  // Both fields trimmed. Without any network interface nothing is sent.
  Platform::Threading::Task<Result> SignInAsync(std::string username, std::string password);
  Platform::Threading::Task<Result> SignInAsync(std::shared_ptr<RequestPropertyMap> parameters);
  // The prepared text as "auth".
  Platform::Threading::Task<Result> SignInAsync(std::string auth);
  // No network test: the caller tested the connection.
  Platform::Threading::Task<Result> SignInWithSocialsASync(NetworkType provider, std::string token, std::string jsons);
  Platform::Threading::Task<Result> RefreshUser();
  // Copies the counts of `user` into the signed-in user and stores it.
  Platform::Threading::Task<void> UpdateUser(std::shared_ptr<Network::User> user);
  // None for a blank address (nothing sent) and for any reply but a 2xx.
  Platform::Threading::Task<std::shared_ptr<Response>> ResetPassword(Text email);
  void LoginCompleted(Result res);

  // Asks first; false unless the user confirmed. Signs out of the user's provider, then logs out.
  Platform::Threading::Task<bool> Logout();
  // Always clears the key, the user, "user_Id" and IsSignedIn; Success is false when the stored
  // user could not be written.
  Platform::Threading::Task<Result> LogOutAsync();
  // Exact and case-sensitive: "facebook", "google", "microsoft"; anything else None.
  static NetworkType NetworkTypeByString(const Text& type);

  Platform::Threading::Task<Result> SignUpAsync(std::string name, std::string email, std::string username,
                                                std::string password);
  // A multipart sign-up with the photo file.
  Platform::Threading::Task<Result> SignUpAsync(std::string name, std::string email, std::string username,
                                                std::string password, std::shared_ptr<Lumiva::IO::VFile> file);
  // "photo" = `uri` when it is present and not empty.
  Platform::Threading::Task<Result> SignUpAsync(std::string name, std::string email, std::string username,
                                                std::string password, Text uri);

  // Creates the backend account from a provider's profile: `data` must be the provider's own
  // kind (FacebookUser, GoogleInfo, LiveUser); anything else gives no result and sends nothing.
  Platform::Threading::Task<Result> SignUpSocialsAsync(NetworkType provider, std::shared_ptr<NetworkData> data,
                                                       std::string accessToken, std::string userName);
  // The provider forms: provider fields as given (absent ones empty), "name" and "email" trimmed,
  // "password" last and only when not blank. A missing name fails before any request.
  Platform::Threading::Task<Result> SignUpFbAsync(NetworkType provider, Text fb_id, Text fburl, Text fb_email,
                                                  Text fb_token, Text name, Text email, Text username,
                                                  Text password = std::nullopt);
  // A missing e-mail fails too.
  Platform::Threading::Task<Result> SignUpGoogleAsync(NetworkType provider, Text gg_id, Text gg_email, Text gg_name,
                                                      Text gg_url, Text gg_token, Text gg_data, Text name, Text email,
                                                      Text username, Text password = std::nullopt);
  // A missing e-mail fails too; the picture address is not sent.
  Platform::Threading::Task<Result> SignUpMsAsync(NetworkType provider, Text ms_id, Text ms_email, Text ms_name,
                                                  Text ms_url, Text ms_token, Text ms_data, Text name, Text email,
                                                  Text username, Text password = std::nullopt);

 private:
  // The social sign-up differs from the e-mail one: no network test, the "platform" header, and
  // the provider in every result.
  enum class SignUpKind { Email, Social };

  Platform::Threading::Task<Result> SignInAsync(std::shared_ptr<RequestPropertyMap> parameters, NetworkType provider);
  Platform::Threading::Task<Result> HandleUserResponce(std::shared_ptr<Platform::Net::HttpResponseMessage> result,
                                                       LoginStateEventArgs::State loginState, NetworkType provider);
  Platform::Threading::Task<Result> SignUpAsync(std::shared_ptr<RequestPropertyMap> parameters,
                                                std::shared_ptr<Lumiva::IO::VFile> file, SignUpKind kind,
                                                NetworkType provider);
  enum class Email { Optional, Required };
  Platform::Threading::Task<Result> SignUpSocialFormAsync(NetworkType provider,
                                                          std::shared_ptr<RequestPropertyMap> form, const Text& name,
                                                          const Text& email, Email emailNeed, const Text& password);
  static std::shared_ptr<RequestPropertyMap> EmailForm(const std::string& name, const std::string& email,
                                                       const std::string& username, const std::string& password);
  // The user file, then the key into the credential store.
  static void StoreUser(const std::shared_ptr<Network::User>& user);
  static std::shared_ptr<Network::User> LoadUser();
  // Replaces or removes "user_Id" of the shell model, when there is one.
  static void SetUserId(const Text& id);
  std::shared_ptr<Tandem> Self();

  mutable std::mutex mutex_;
  std::shared_ptr<Network::User> user_;
  std::atomic<bool> signedIn_ = false;
  LoginStateEventArgs::State state_ = LoginStateEventArgs::State::Login;
};

}  // namespace LumivaPro::Network
