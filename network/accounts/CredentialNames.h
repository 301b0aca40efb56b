#pragma once

#include <string_view>

namespace LumivaPro::Network {

// Where the account's secrets live in the credential store: one resource, one user name each.
namespace CredentialNames {

inline constexpr std::string_view Resource = "LumivaPro";
inline constexpr std::string_view ApiKey = "apiKey";
inline constexpr std::string_view FacebookAccessToken = "facebookAccessToken";
inline constexpr std::string_view GoogleAccessToken = "googleAccessToken";
inline constexpr std::string_view LiveAccessToken = "liveAccessToken";

}  // namespace CredentialNames

}  // namespace LumivaPro::Network
