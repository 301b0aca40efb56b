/*
 * Answers connectivity questions from the Linux interface list and the routing tables under /proc
 * and /sys. Each public query consults the override first and reads the machine only when none is
 * set. The two queries use different interface tests, so they can disagree: an interface that is
 * up but has no address makes the network available while the connectivity level is None.
 */
#include "platform/net/NetworkInformation.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <net/if_arp.h>

#include <atomic>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/runtime/GlobalSlot.h"

namespace Platform::Net {

namespace {

Runtime::GlobalSlot<std::optional<NetworkConnectivityLevel>> g_override;

// getifaddrs lists an entry per address, so an interface may appear several times; one IPv4 or
// IPv6 entry that is up, running and not loopback is enough. Tunnels count here, unlike in
// HasInterfaceUp.
bool HasUsableInterface() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool found = false;
  for (auto* entry = list; entry && !found; entry = entry->ifa_next) {
    // Entries without an address have a null ifa_addr, which must be skipped before the family is
    // read.
    if (!entry->ifa_addr) continue;
    const auto family = entry->ifa_addr->sa_family;
    found = (entry->ifa_flags & IFF_UP) && (entry->ifa_flags & IFF_RUNNING) &&
            !(entry->ifa_flags & IFF_LOOPBACK) && (family == AF_INET || family == AF_INET6);
  }
  freeifaddrs(list);
  return found;
}

// Tunnels carry traffic only once another interface does; tun devices report no hardware type.
bool IsTunnel(const char* name) {
  std::ifstream typeFile(std::string("/sys/class/net/") + name + "/type");
  int type = -1;
  // If the type cannot be read, the interface is treated as an ordinary one.
  if (!(typeFile >> type)) return false;
  switch (type) {
    case ARPHRD_TUNNEL:
    case ARPHRD_TUNNEL6:
    case ARPHRD_SIT:
    case ARPHRD_IPGRE:
    case ARPHRD_NONE:
      return true;
    default:
      return false;
  }
}

bool HasInterfaceUp() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  // The loop stops through this flag instead of returning, so the list is freed on every path
  // after a successful getifaddrs.
  bool found = false;
  for (auto* entry = list; entry && !found; entry = entry->ifa_next)
    found = (entry->ifa_flags & IFF_UP) && !(entry->ifa_flags & IFF_LOOPBACK) && !IsTunnel(entry->ifa_name);
  freeifaddrs(list);
  return found;
}

bool HasDefaultRoute() {
  std::ifstream ipv4("/proc/net/route");
  std::string line;
  std::getline(ipv4, line);  // column titles
  while (std::getline(ipv4, line)) {
    std::istringstream fields(line);
    std::string interface, destination;
    fields >> interface >> destination;
    // The destination is printed as eight hexadecimal digits, and all zeros is the default route.
    if (destination == "00000000" && interface != "lo") return true;
  }
  std::ifstream ipv6("/proc/net/ipv6_route");
  while (std::getline(ipv6, line)) {
    std::istringstream fields(line);
    std::string destination, prefix;
    fields >> destination >> prefix;
    std::string last;
    // The interface name is the last column of the IPv6 table, so the remaining fields are read
    // through to the end. This table has no title line to skip.
    for (std::string field; fields >> field;) last = field;
    if (destination == std::string(32, '0') && prefix == "00" && last != "lo") return true;
  }
  return false;
}

}  // namespace

NetworkConnectivityLevel NetworkInformation::GetConnectivityLevel() {
  if (auto level = g_override.Get()) return *level;
  if (!HasUsableInterface()) return NetworkConnectivityLevel::None;
  // ConstrainedInternetAccess is never derived from the machine; it can only come from an
  // override.
  return HasDefaultRoute() ? NetworkConnectivityLevel::InternetAccess : NetworkConnectivityLevel::LocalAccess;
}

bool NetworkInformation::IsNetworkAvailable() {
  if (auto level = g_override.Get()) return *level != NetworkConnectivityLevel::None;
  return HasInterfaceUp();
}

// An empty optional removes the override and returns both queries to the machine's state.
void NetworkInformation::SetOverride(std::optional<NetworkConnectivityLevel> level) {
  g_override.Set(level);
}

}  // namespace Platform::Net
