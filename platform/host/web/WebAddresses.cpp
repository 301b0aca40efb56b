/*
 * Reads addresses to name them in traces without path or query, and to tell http and https
 * addresses that have a host from all others.
 */
#include "platform/host/web/detail/WebAddresses.h"

#include "platform/net/Uri.h"

namespace Platform::Host::detail {

std::string TracedPlace(std::string_view address) {
  auto uri = Net::Uri::TryCreate(address);
  if (!uri || !uri->IsAbsoluteUri()) return "an address that cannot be read";
  if (!uri->Host().empty()) return uri->Host();
  // Without a host, about:blank is traced as "about:".
  return uri->Scheme() + ":";
}

bool IsWebAddress(std::string_view address) {
  auto uri = Net::Uri::TryCreate(address);
  return uri && (uri->Scheme() == "http" || uri->Scheme() == "https") && !uri->Host().empty();
}

}  // namespace Platform::Host::detail
