#pragma once

#include <memory>
#include <optional>
#include <string>

#include "network/accounts/LoginStateEventArgs.h"
#include "network/paging/NetworkData.h"
#include "network/requests/NetworkType.h"
#include "network/requests/RequestController.h"
#include "network/requests/RequestPropertyMap.h"
#include "network/replies/ResponseHandler.h"
#include "platform/runtime/Object.h"
#include "platform/storage/MemoryStream.h"
#include "platform/threading/CancellationToken.h"
#include "platform/threading/Task.h"
#include "platform/ui/core/UIElement.h"

namespace LumivaPro::Network {

class Oauth2Authorizer;

// The permission sets the sign-in page hands to the accounts manager.
class StaticPermissions final {
 public:
  StaticPermissions() = delete;
  // {"scope": the Facebook permissions}.
  static std::shared_ptr<RequestPropertyMap> FacebookPermissions();
};

// Turns a sign-in with Facebook, Google or a Microsoft account into a signed-in user: the
// provider's token, the user's profile from the provider, the backend sign-in, and the backend
// account made on the fly when the backend does not know the user. It also forgets a provider at
// log-out. The provider's token and the profile never reach a log.
class SocialAccountsManager : public Platform::Runtime::Object {
 public:
  using Result = std::shared_ptr<LoginStateEventArgs>;

  static constexpr std::string_view GoogleScope =
      "https://www.googleapis.com/auth/plus.login https://www.googleapis.com/auth/userinfo.profile "
      "https://www.googleapis.com/auth/userinfo.email";
  static constexpr std::string_view MicrosoftScope = "wl.basic";

  static std::shared_ptr<SocialAccountsManager> Instance();

  // Never fails: offline gives Canceled; any failure gives Success false.
  Platform::Threading::Task<Result> HandleOtherSocialsSignIn(
      NetworkType provider, Platform::Threading::CancellationToken token, bool signInToLumiva,
      std::shared_ptr<RequestPropertyMap> permissions, std::shared_ptr<Platform::UI::UIElement> progressRing = nullptr,
      bool getCachedAccessToken = false);
  // Facebook with the caller's permissions (and a kept token when asked); Google and Microsoft
  // with their own scopes, never a kept token; other providers false. A cancelled or failed
  // authorization fails this.
  Platform::Threading::Task<bool> StartAuthorizeAsync(NetworkType type, Platform::Threading::CancellationToken token,
                                                      std::shared_ptr<RequestPropertyMap> permissions,
                                                      bool getCachedAccessToken = false);
  // The provider's profile with its raw reply in Json; none for any failure.
  Platform::Threading::Task<std::shared_ptr<NetworkData>> GetUserInfoAsync(NetworkType type);
  // The reply read as T, its raw text in Json; none for a handler error, a status that is not 2xx
  // or any failure.
  template <class T>
  Platform::Threading::Task<std::shared_ptr<NetworkData>> DoRequestAsync(std::shared_ptr<RequestController> controller);
  std::optional<std::string> GetAccessToken(NetworkType type);
  // A token TokenText refuses is logged and not kept.
  void SetAccessToken(NetworkType type, const std::string& token);
  // Forgets the provider's sign-in: its kept token and the broker's cookies.
  void StartAuthorizeLogOutAsync(NetworkType type);

 private:
  static std::shared_ptr<Oauth2Authorizer> AuthorizerFor(NetworkType type);
  static std::shared_ptr<RequestController> UserInfoRequest(NetworkType type, const std::string& token);
  static std::shared_ptr<Platform::Storage::Stream> StreamOf(const std::string& text);
};

template <class T>
Platform::Threading::Task<std::shared_ptr<NetworkData>> SocialAccountsManager::DoRequestAsync(
    std::shared_ptr<RequestController> controller) {
  try {
    auto reply = co_await controller->DoRequestAsync().ConfigureAwait(false);
    if (!reply) co_return nullptr;
    const std::string text = co_await reply->ReadAsStringAsync().ConfigureAwait(false);
    ResponseHandler<T> handler(*reply, StreamOf(text));
    if (handler.Error() || !handler.Result()) co_return nullptr;
    handler.Result()->Json(text);
    co_return handler.Result();
  } catch (...) {
    // The pipeline logged the failure by host.
  }
  co_return nullptr;
}

}  // namespace LumivaPro::Network
