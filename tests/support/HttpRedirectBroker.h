#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/net/WebAuthenticationBroker.h"

namespace Lumiva::Testing {

// The web authentication broker of the tests: it plays a person who signs in at once. It GETs the
// start address with redirects off and follows each Location itself (http and https only,
// relative ones resolved, at most 10 hops), and stops at the first address that starts with the
// end address, which it returns without requesting it. A page that does not redirect ends as
// UserCancel with no data. It keeps the cookies the pages set, by host.
class HttpRedirectBroker : public Platform::Net::IWebAuthenticationBroker {
 public:
  Platform::Threading::Task<Platform::Net::WebAuthenticationResult> AuthenticateAsync(
      Platform::Net::WebAuthenticationOptions options, const Platform::Net::Uri& startUri,
      const Platform::Net::Uri& endUri) override;
  std::vector<Platform::Net::BrokerCookie> GetCookies(const Platform::Net::Uri& uri) override;
  void DeleteCookie(const Platform::Net::BrokerCookie& cookie) override;

  // How many sign-ins were started, and every address requested, in order.
  std::size_t Opened() const;
  std::vector<std::string> Requested() const;
  std::vector<Platform::Net::BrokerCookie> AllCookies() const;

 private:
  static Platform::Threading::Task<Platform::Net::WebAuthenticationResult> Follow(HttpRedirectBroker* self,
                                                                                 Platform::Net::Uri start,
                                                                                 std::string end);
  void Keep(const std::string& host, const std::vector<std::string>& setCookies);

  mutable std::mutex mutex_;
  std::size_t opened_ = 0;
  std::vector<std::string> requested_;
  std::vector<Platform::Net::BrokerCookie> cookies_;
};

}  // namespace Lumiva::Testing
