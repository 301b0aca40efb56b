#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/Uri.h"
#include "platform/threading/Task.h"

namespace Platform::Net {

enum class WebAuthenticationOptions { None = 0 };

enum class WebAuthenticationStatus { Success = 0, UserCancel = 1, ErrorHttp = 2 };

struct WebAuthenticationResult {
  // The whole address the sign-in ended at; empty when it did not get there.
  std::string ResponseData;
  WebAuthenticationStatus ResponseStatus = WebAuthenticationStatus::UserCancel;
  std::uint32_t ResponseErrorDetail = 0;
};

// A cookie a broker's pages set.
struct BrokerCookie {
  std::string Name;
  std::string Value;
  std::string Domain;
  std::string Path = "/";
};

// Runs a provider's sign-in pages where the person can see them, without the application ever
// seeing what is typed there. The navigation to an address that starts with the end address is
// stopped before it is requested, and that address is the result; a person who closes the pages
// gives UserCancel. The broker keeps one cookie store across sign-ins, so that a log-out can
// forget the provider.
class IWebAuthenticationBroker {
 public:
  virtual ~IWebAuthenticationBroker() = default;

  virtual Threading::Task<WebAuthenticationResult> AuthenticateAsync(WebAuthenticationOptions options,
                                                                     const Uri& startUri, const Uri& endUri) = 0;
  // The cookies the store would send to `uri`.
  virtual std::vector<BrokerCookie> GetCookies(const Uri& uri) = 0;
  virtual void DeleteCookie(const BrokerCookie& cookie) = 0;
};

// The process's broker, registered by the host (the desktop window, or a test's).
class WebAuthenticationBroker {
 public:
  WebAuthenticationBroker() = delete;

  // Null while none is registered.
  static std::shared_ptr<IWebAuthenticationBroker> Current();
  static void Register(std::shared_ptr<IWebAuthenticationBroker> broker);

  // Through the registered broker; without one, fails with InvalidOperationException.
  static Threading::Task<WebAuthenticationResult> AuthenticateAsync(WebAuthenticationOptions options,
                                                                    const Uri& startUri, const Uri& endUri);
};

}  // namespace Platform::Net
