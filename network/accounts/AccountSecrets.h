#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace LumivaPro::Network {

// The account's secrets in the default credential store, under the names of CredentialNames. The
// store's failures never fail the caller and are logged without the value: a store that cannot be
// read holds nothing, and a secret the store refused may be held in memory for the rest of the
// run, as on a machine without a secret service.
class AccountSecrets final {
 public:
  enum class OnRefusal {
    HoldInMemory,
    // The caller keeps the secret itself (the signed-in user holds its key).
    Drop,
  };

  AccountSecrets() = delete;

  // The stored secret, else one held in memory, else none.
  static std::optional<std::string> Read(std::string_view name);
  // The store's own answer; nullopt when the store could not be read.
  static std::optional<std::optional<std::string>> TryReadStored(std::string_view name);
  // False when the store refused it.
  static bool Write(std::string_view name, const std::string& secret, OnRefusal onRefusal = OnRefusal::HoldInMemory);
  static void Remove(std::string_view name);
};

}  // namespace LumivaPro::Network
