/*
 * Turns a sign-in provider into its text through a switch that names each enum member.
 */
#include "network/requests/NetworkType.h"

namespace LumivaPro::Network {

std::string NetworkTypeName(NetworkType type) {
  switch (type) {
    case NetworkType::Facebook:
      return "Facebook";
    case NetworkType::Instagram:
      return "Instagram";
    case NetworkType::Google:
      return "Google";
    case NetworkType::Microsoft:
      return "Microsoft";
    case NetworkType::None:
      break;
  }
  // Reached for None and for a number outside the enum that was cast to it.
  return "None";
}

}  // namespace LumivaPro::Network
