#pragma once

#include <webkit2/webkit2.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/WebAuthenticationBroker.h"

namespace Platform::Host::detail {

// The sign-in window's cookie store, through WebKit's cookie manager, which answers later on the
// desktop's thread: these calls wait for the answer (see WebAuthenticationWindow).
class SignInStore {
 public:
  SignInStore(WebKitCookieManager* manager, std::thread::id desktop);

  std::vector<Net::BrokerCookie> Cookies(const std::string& address);
  void Delete(const Net::BrokerCookie& cookie);

 private:
  // Held by every call under way too: one that ran out of time may still be answered later.
  std::shared_ptr<WebKitCookieManager> manager_;
  std::thread::id desktop_;
};

}  // namespace Platform::Host::detail
