#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/net/WebAuthenticationBroker.h"

namespace Platform::Host {

class HostWindow;

// The web authentication broker of the desktop: the provider's pages in a web view, in a modal
// window over the program's window. A navigation to an address that starts with the end address
// (a redirect too) is stopped before it is requested and ends the sign-in with that address; only
// http and https navigations go ahead; new windows and downloads are refused. Closing the window
// is UserCancel; a page that fails to load, or answers with an HTTP error, is ErrorHttp with the
// status (0 without one). One sign-in runs at a time.
//
// Cookies, and whatever else the pages keep, live in one store in the data folder (made 0700), so
// that a provider remembers the person across sign-ins and runs until a log-out deletes them.
// The diagnostic trace names the pages' hosts only: their paths and queries carry codes.
//
// Made on the desktop's thread, with the desktop open. The cookie operations may be called from
// any thread; on the desktop's thread they wait for the store while serving the desktop, but not
// the dispatcher's work.
class WebAuthenticationWindow final : public Net::IWebAuthenticationBroker {
 public:
  struct Options {
    std::filesystem::path dataFolder;
    // The window the sign-in opens over; may be null, and may go away first.
    const HostWindow* owner = nullptr;
  };

  explicit WebAuthenticationWindow(Options options);
  // A sign-in still open ends as UserCancel.
  ~WebAuthenticationWindow() override;
  WebAuthenticationWindow(const WebAuthenticationWindow&) = delete;
  WebAuthenticationWindow& operator=(const WebAuthenticationWindow&) = delete;

  // Fails with ArgumentException when the start address is not an absolute http or https address,
  // and with InvalidOperationException while another sign-in is open.
  Threading::Task<Net::WebAuthenticationResult> AuthenticateAsync(Net::WebAuthenticationOptions options,
                                                                 const Net::Uri& startUri,
                                                                 const Net::Uri& endUri) override;
  // Both fail with TimeoutException when the store does not answer within StoreTimeLimit.
  std::vector<Net::BrokerCookie> GetCookies(const Net::Uri& uri) override;
  // Deletes the cookies of that name, domain and path, whatever their value.
  void DeleteCookie(const Net::BrokerCookie& cookie) override;

  static constexpr std::chrono::seconds StoreTimeLimit{20};

  // The desktop's identifier of the open sign-in window (an X window id); 0 when none is shown.
  unsigned long NativeId() const;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace Platform::Host
