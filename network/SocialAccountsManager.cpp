/*
 * Hands out one shared manager, whose log-out removes the stored token of the given provider.
 */
#include "network/SocialAccountsManager.h"

#include "network/AccountSecrets.h"
#include "network/CredentialNames.h"

namespace LumivaPro::Network {

std::shared_ptr<SocialAccountsManager> SocialAccountsManager::Instance() {
  // Built on the first call, exactly once even if several threads arrive together.
  static const auto instance = std::make_shared<SocialAccountsManager>();
  return instance;
}

// Gives nothing to await: the removal is called on the caller's thread before this returns.
void SocialAccountsManager::StartAuthorizeLogOutAsync(NetworkType type) {
  switch (type) {
    case NetworkType::Facebook:
      AccountSecrets::Remove(CredentialNames::FacebookAccessToken);
      break;
    case NetworkType::Google:
      AccountSecrets::Remove(CredentialNames::GoogleAccessToken);
      break;
    case NetworkType::Microsoft:
      AccountSecrets::Remove(CredentialNames::LiveAccessToken);
      break;
    default:
      break;
  }
}

}  // namespace LumivaPro::Network
