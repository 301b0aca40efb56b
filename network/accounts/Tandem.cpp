/*
 * Keeps the signed-in user in memory and on disk, with the API key held apart in the credential
 * store, and carries out logout. ReadUser loads the file and key on the pool and then publishes
 * the record; SaveUserDataAsync publishes first and stores afterwards; LogOutAsync empties the
 * file, the store and the memory. mutex_ guards only the user pointer, while the signed-in flag is
 * atomic.
 */
#include "network/accounts/Tandem.h"

#include "network/accounts/AccountSecrets.h"
#include "network/accounts/CredentialNames.h"
#include "network/requests/IServerSettings.h"
#include "network/oauth/SocialAccountsManager.h"
#include "network/accounts/User.h"
#include "platform/net/NetworkInformation.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/GlobalSlot.h"
#include "platform/threading/Dispatcher.h"
#include "shell/AppModel.h"
#include "shell/JsonResourcesReader.h"
#include "shell/LogManager.h"
#include "shell/StartupHooks.h"
#include "shell/controls/ConfirmActionPopup.h"
#include "strings/LocalizedStrings.h"

namespace LumivaPro::Network {

using Platform::Net::NetworkConnectivityLevel;
using Platform::Net::NetworkInformation;
using Platform::Threading::Task;

namespace {

std::string Localized(std::string_view key) {
  // A text without a translation shows its key.
  return LocalizeRes::LocalizedStrings::GetLocalizedResourceByKey(key).value_or(std::string(key));
}

Platform::Runtime::GlobalSlot<std::shared_ptr<Tandem>> g_instance;

Platform::Json::WriteOptions WithoutKey() { return {.exclude = {"key"}}; }

// Not a coroutine: a capturing lambda made inside one does not survive GCC 12.
Task<void> StoreOnPool(std::function<void(const std::shared_ptr<User>&)> store, std::shared_ptr<User> user) {
  // Both are moved into the closure, so they live until the pool has run it.
  return Task<>::Run([store = std::move(store), user = std::move(user)] { store(user); });
}

}  // namespace

std::shared_ptr<Tandem> Tandem::Instance() {
  auto instance = g_instance.GetOrMake([] { return std::make_shared<Tandem>(); });
  // Registered again whenever nothing is registered (a test put the registration back).
  if (!IAccountState::Current()) IAccountState::Current(instance);
  return instance;
}

std::shared_ptr<Tandem> Tandem::Current() {
  // Another IAccountState implementation may be registered; the cast then gives null and
  // Instance() is used without replacing that registration.
  auto tandem = std::dynamic_pointer_cast<Tandem>(IAccountState::Current());
  return tandem ? tandem : Instance();
}

void Tandem::RegisterStartupHooks() {
  // The hooks look up Current() when they run, so they follow a later registration.
  StartupHooks::SetAccount({[] { return Current()->ReadUser(); }, [] { return Current()->IsSignedIn(); }});
}

// Needs an object owned by a shared_ptr. The coroutines hold the result to keep the object alive
// across their suspensions.
std::shared_ptr<Tandem> Tandem::Self() { return std::static_pointer_cast<Tandem>(shared_from_this()); }

std::shared_ptr<User> Tandem::User() const {
  std::lock_guard lock(mutex_);
  return user_;
}

void Tandem::User(std::shared_ptr<Network::User> user) {
  {
    std::lock_guard lock(mutex_);
    // Compares pointers, not contents: setting the held record again after editing its fields
    // notifies nobody.
    if (user_ == user) return;
    user_ = std::move(user);
  }
  // Raised after the lock is released, because a listener may call User(), which takes the same
  // mutex.
  NotifyPropertyChanged("User");
}

bool Tandem::IsSignedIn() {
  // Reading can switch the flag on, without a notification; it then stays on until the setter
  // clears it.
  if (IsRegistered()) signedIn_.store(true);
  return signedIn_.load();
}

void Tandem::IsSignedIn(bool value) {
  // The exchange returns the old value in the same step, so two threads setting the same value
  // cause one notification.
  if (signedIn_.exchange(value) != value) NotifyPropertyChanged("IsSignedIn");
}

std::shared_ptr<TandemSettings> Tandem::SettingsItem() const { return IServerSettings::CurrentOrNone(); }

void Tandem::SetUserId(const Text& id) {
  std::shared_ptr<::AppModel::AppModel> model;
  try {
    model = ::AppModel::AppModel::CurrentModel();
  } catch (const Platform::Runtime::ArgumentNullException&) {
    return;  // no shell model in this process: nothing reads the id
  }
  if (id) model->OtherInfos().Set("user_Id", *id);
  else model->OtherInfos().Remove("user_Id");
}

std::shared_ptr<User> Tandem::LoadUser() {
  auto user = Common::JsonResourcesReader::Deserialize<std::shared_ptr<Network::User>>(std::string(UserFilePath)).Result();
  if (!user) return nullptr;
  // Only files written before the key moved to the credential store hold one.
  Text fileKey = std::exchange(user->key, std::nullopt);
  // An unreadable store and one without a key are treated alike here. A key found in the store
  // wins over one from the file.
  auto stored = AccountSecrets::TryReadStored(CredentialNames::ApiKey).value_or(std::nullopt);
  if (stored) {
    user->key = std::move(stored);
  } else if (!User::IsBlank(fileKey)) {
    user->key = fileKey;
    AccountSecrets::Write(CredentialNames::ApiKey, *fileKey, AccountSecrets::OnRefusal::Drop);
  }
  if (fileKey) {
    try {
      Common::JsonResourcesReader::Serialize(user, std::string(UserFilePath), WithoutKey()).Result();
    } catch (...) {
      // The loaded user is still returned; the file then keeps its key and the next load tries the
      // rewrite again.
      Managers::LogManager::LogError(std::current_exception());
    }
  }
  return user;
}

void Tandem::StoreUser(const std::shared_ptr<Network::User>& user) {
  Common::JsonResourcesReader::Serialize(user, std::string(UserFilePath), WithoutKey()).Result();
  // Otherwise the next load would pair this record with the previous key.
  if (User::IsBlank(user->key)) AccountSecrets::Remove(CredentialNames::ApiKey);
  // A refused key stays in the held record for this run.
  else AccountSecrets::Write(CredentialNames::ApiKey, *user->key, AccountSecrets::OnRefusal::Drop);
}

Task<void> Tandem::ReadUser() {
  auto self = Self();
  // LoadUser blocks on its results, so it runs on the pool.
  auto user = co_await Task<>::Run([] { return LoadUser(); }).ConfigureAwait(false);
  User(user);
  if (user) SetUserId(user->id().value_or(""));
}

Task<void> Tandem::SaveUserDataAsync(std::shared_ptr<Network::User> user) {
  if (!user) throw Platform::Runtime::ArgumentNullException("user");
  auto self = Self();
  if (!user->key || user->key->empty()) {
    auto held = User();
    // A record that comes without a key takes over the held one; without this StoreUser would
    // remove the stored key.
    user->key = held ? held->key : std::nullopt;
  }
  // Published before it is stored, so the new user is already held if the file write throws to the
  // caller.
  User(user);
  auto stored = StoreOnPool(&Tandem::StoreUser, user);
  co_await stored.ConfigureAwait(false);
}

Task<std::shared_ptr<User>> Tandem::GetUser() {
  // Reads the file alone: the key in the credential store is not filled in and the held user does
  // not change.
  co_return co_await Common::JsonResourcesReader::Deserialize<std::shared_ptr<Network::User>>(std::string(UserFilePath));
}

bool Tandem::IsInternetWithoutMessage() {
  return NetworkInformation::GetConnectivityLevel() == NetworkConnectivityLevel::InternetAccess;
}

Task<bool> Tandem::IsInternet() {
  if (IsInternetWithoutMessage()) co_return true;
  auto ask = [] {
    return Lumiva::Controls::ConfirmActionPopup::Show(Localized("gen_network_enable_msg"), Localized("gen_close"), "");
  };
  auto dispatcher = Platform::Threading::Dispatcher::Main();
  // The popup is opened on the main thread when there is a dispatcher, otherwise directly.
  if (dispatcher && !dispatcher->HasThreadAccess())
    co_await dispatcher->InvokeAsync(ask).ConfigureAwait(false);
  else
    co_await ask().ConfigureAwait(false);
  co_return false;
}

NetworkType Tandem::NetworkTypeByString(const Text& type) {
  // The match is exact, so "Facebook" with a capital gives None.
  if (type == "facebook") return NetworkType::Facebook;
  if (type == "google") return NetworkType::Google;
  if (type == "microsoft") return NetworkType::Microsoft;
  return NetworkType::None;
}

Task<bool> Tandem::Logout() {
  auto self = Self();
  auto answer = co_await Lumiva::Controls::ConfirmActionPopup::Show(Localized("gen_logout"), Localized("gen_logout_confirm"),
                                                                    Localized("gen_ok"), Localized("gen_cancel"));
  if (answer != true) co_return false;
  // The provider has to be read before LogOutAsync clears the user. Its own logout is started but
  // not awaited.
  if (auto user = User()) {
    auto provider = NetworkTypeByString(user->provider);
    if (provider == NetworkType::Facebook || provider == NetworkType::Google || provider == NetworkType::Microsoft)
      SocialAccountsManager::Instance()->StartAuthorizeLogOutAsync(provider);
  }
  auto result = co_await LogOutAsync().ConfigureAwait(false);
  OnLogOut(self, result);
  // True means that the user confirmed; whether the logout succeeded is in the result passed to
  // OnLogOut.
  co_return true;
}

Task<Tandem::Result> Tandem::LogOutAsync() {
  auto self = Self();
  bool written = true;
  try {
    co_await Task<>::Run([] {
      // A null user is written, which LoadUser later reads as nobody signed in.
      Common::JsonResourcesReader::Serialize(std::shared_ptr<Network::User>(), std::string(UserFilePath)).Result();
    });
  } catch (...) {
    Managers::LogManager::LogError(std::current_exception());
    written = false;
  }
  // Cleared whatever the file says: a key left behind would go on being sent.
  AccountSecrets::Remove(CredentialNames::ApiKey);
  User(nullptr);
  SetUserId(std::nullopt);
  // Must follow User(nullptr): while a registered user is held, any call of IsSignedIn() would
  // switch the flag on again.
  IsSignedIn(false);
  if (!written) co_return LoginStateEventArgs::Make(false, LoginStateEventArgs::State::Logout);
  if (OnChangedHandler) OnChangedHandler(self, LoginStateEventArgs::Make(true, LoginStateEventArgs::State::Logout));
  co_return LoginStateEventArgs::Make(true, LoginStateEventArgs::State::Logout);
}

void Tandem::LoginCompleted(Result res) {
  auto self = Self();
  // OnLogIn comes before OnChangedHandler, and both get the same result, successful or not.
  OnLogIn(self, res);
  if (OnChangedHandler) OnChangedHandler(self, res);
}

}  // namespace LumivaPro::Network
