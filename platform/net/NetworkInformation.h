#pragma once

#include <optional>

namespace Platform::Net {

enum class NetworkConnectivityLevel { None = 0, LocalAccess = 1, ConstrainedInternetAccess = 2, InternetAccess = 3 };

class NetworkInformation {
 public:
  // InternetAccess when an interface other than loopback is up with an address and a default
  // route exists; LocalAccess without the route; None otherwise.
  static NetworkConnectivityLevel GetConnectivityLevel();
  static bool IsInternetAvailable() { return GetConnectivityLevel() == NetworkConnectivityLevel::InternetAccess; }
  // An interface that is up and is neither loopback nor a tunnel exists. Under an override, any
  // level but None counts as such an interface.
  static bool IsNetworkAvailable();
  // Replaces the machine's reading for both questions (tests on a machine with only loopback say "online").
  static void SetOverride(std::optional<NetworkConnectivityLevel> level);
};

}  // namespace Platform::Net
