#pragma once

#include <string_view>

#include "network/requests/NetworkType.h"

namespace LumivaPro::Network {

// The analytics events of the account screens and the accounts manager.
class AccountEvents final {
 public:
  AccountEvents() = delete;

  // "registration_done_pc" with the provider's member name ("None" for the e-mail forms) and
  // the action ("login", "sign_up").
  static void LogRegistrationDone(NetworkType provider, std::string_view action);
};

}  // namespace LumivaPro::Network
