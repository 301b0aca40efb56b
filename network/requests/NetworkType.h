#pragma once

#include <string>

namespace LumivaPro::Network {

// The sign-in providers.
enum class NetworkType { None = 0, Facebook = 1, Instagram = 2, Google = 3, Microsoft = 4 };

// The member's name as declared ("Facebook").
std::string NetworkTypeName(NetworkType type);

}  // namespace LumivaPro::Network
