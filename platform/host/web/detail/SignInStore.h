#pragma once

#include <webkit2/webkit2.h>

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
  ~SignInStore();
  SignInStore(const SignInStore&) = delete;
  SignInStore& operator=(const SignInStore&) = delete;

  std::vector<Net::BrokerCookie> Cookies(const std::string& address);
  void Delete(const Net::BrokerCookie& cookie);

 private:
  WebKitCookieManager* manager_;
  std::thread::id desktop_;
};

}  // namespace Platform::Host::detail
