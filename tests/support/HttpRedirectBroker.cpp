/*
 * Plays the sign-in browser by walking a redirect chain with plain GET requests. AuthenticateAsync
 * counts the sign-in and hands over to Follow, which records each address it requests, passes the
 * reply's cookies to Keep and moves on to the next Location. The counter, the address list and the
 * cookie jar share one mutex, so a test may read them while a sign-in is under way.
 */
#include "tests/support/HttpRedirectBroker.h"

#include <algorithm>

#include "platform/net/HttpClient.h"
#include "platform/runtime/Ascii.h"

namespace Lumiva::Testing {

using Platform::Net::BrokerCookie;
using Platform::Net::Uri;
using Platform::Net::WebAuthenticationResult;
using Platform::Net::WebAuthenticationStatus;
using Platform::Threading::Task;

namespace {

constexpr int MaxHops = 10;

bool IsWeb(const Uri& uri) { return uri.Scheme() == "http" || uri.Scheme() == "https"; }

}  // namespace

Task<WebAuthenticationResult> HttpRedirectBroker::AuthenticateAsync(Platform::Net::WebAuthenticationOptions,
                                                                   const Uri& startUri, const Uri& endUri) {
  {
    std::lock_guard lock(mutex_);
    ++opened_;
  }
  return Follow(this, startUri, endUri.ToString());
}

// The addresses are taken by value because the coroutine outlives the call, and references to the
// caller's objects could dangle after the first suspension. `self` is a bare pointer, so the
// broker must outlive the task.
Task<WebAuthenticationResult> HttpRedirectBroker::Follow(HttpRedirectBroker* self, Uri start, std::string end) {
  Uri at = start;
  // Hop 0 requests the start address itself, so ten redirects can be followed after it.
  for (int hop = 0; hop <= MaxHops; ++hop) {
    // The end address is tested before the scheme, so one with a scheme of the application's own
    // still counts as success.
    if (at.ToString().starts_with(end)) co_return WebAuthenticationResult{at.ToString(), WebAuthenticationStatus::Success, 0};
    if (!IsWeb(at)) break;
    {
      // The lock is let go before the co_await, since the coroutine may resume on another thread
      // and a mutex must be unlocked by the thread that locked it.
      std::lock_guard lock(self->mutex_);
      self->requested_.push_back(at.ToString());
    }
    Platform::Net::HttpClient client;
    auto request = std::make_shared<Platform::Net::HttpRequestMessage>(Platform::Net::HttpMethod::Get, at);
    request->RedirectPolicy(Platform::Net::RedirectPolicy::None);
    auto reply = co_await client.SendAsync(request).ConfigureAwait(false);
    // Cookies are kept before the reply is judged, so a page that ends the chain leaves its
    // cookies too.
    self->Keep(at.Host(), reply->Headers().GetValues("Set-Cookie"));
    auto location = reply->Headers().TryGetValue("Location");
    if (reply->StatusCode() / 100 != 3 || !location) break;
    // A relative Location is resolved against the address that sent it, not the start address.
    at = Uri(at, *location);
  }
  co_return WebAuthenticationResult{"", WebAuthenticationStatus::UserCancel, 0};
}

void HttpRedirectBroker::Keep(const std::string& host, const std::vector<std::string>& setCookies) {
  std::lock_guard lock(mutex_);
  for (const auto& line : setCookies) {
    BrokerCookie cookie;
    cookie.Domain = host;
    std::string_view rest = line;
    bool first = true;
    // Splits the line at semicolons. "id=a=b; Path=/x; Secure" gives the name "id", the value
    // "a=b" (only the first equals sign divides) and the path "/x"; other attributes are dropped.
    while (!rest.empty()) {
      auto end = rest.find(';');
      auto part = Platform::Runtime::Ascii::Trim(rest.substr(0, end));
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
      auto equals = part.find('=');
      std::string name(part.substr(0, equals));
      std::string value(equals == std::string_view::npos ? std::string_view() : part.substr(equals + 1));
      if (first) {
        cookie.Name = name;
        cookie.Value = value;
        first = false;
      } else if (Platform::Runtime::Ascii::EqualsIgnoreCase(name, "Path")) {
        cookie.Path = value;
      }
    }
    // Domain, name and path together identify a cookie, so setting it again replaces the old value
    // and moves it to the end of the list.
    std::erase_if(cookies_, [&](const BrokerCookie& kept) {
      return kept.Domain == cookie.Domain && kept.Name == cookie.Name && kept.Path == cookie.Path;
    });
    cookies_.push_back(cookie);
  }
}

std::vector<BrokerCookie> HttpRedirectBroker::GetCookies(const Uri& uri) {
  std::lock_guard lock(mutex_);
  std::vector<BrokerCookie> found;
  for (const auto& cookie : cookies_)
    if (cookie.Domain == uri.Host() && uri.AbsolutePath().starts_with(cookie.Path)) found.push_back(cookie);
  return found;
}

void HttpRedirectBroker::DeleteCookie(const BrokerCookie& cookie) {
  std::lock_guard lock(mutex_);
  // The value plays no part, so a copy fetched before the cookie changed still deletes it.
  std::erase_if(cookies_, [&](const BrokerCookie& kept) {
    return kept.Domain == cookie.Domain && kept.Name == cookie.Name && kept.Path == cookie.Path;
  });
}

std::size_t HttpRedirectBroker::Opened() const {
  std::lock_guard lock(mutex_);
  return opened_;
}

std::vector<std::string> HttpRedirectBroker::Requested() const {
  std::lock_guard lock(mutex_);
  return requested_;
}

std::vector<BrokerCookie> HttpRedirectBroker::AllCookies() const {
  std::lock_guard lock(mutex_);
  return cookies_;
}

}  // namespace Lumiva::Testing
