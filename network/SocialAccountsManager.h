#pragma once

#include <memory>

#include "network/NetworkType.h"
#include "platform/runtime/Object.h"

namespace LumivaPro::Network {

// Turns a provider's sign-in into a signed-in user, and forgets a provider at log-out.
class SocialAccountsManager : public Platform::Runtime::Object {
 public:
  static std::shared_ptr<SocialAccountsManager> Instance();

  // Forgets the provider's sign-in: its kept token. Other providers: nothing.
  void StartAuthorizeLogOutAsync(NetworkType type);
};

}  // namespace LumivaPro::Network
