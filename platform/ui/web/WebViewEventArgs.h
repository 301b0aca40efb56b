#pragma once

#include <cstdint>
#include <string>

namespace Platform::UI {

// A navigation of a web view is about to start; Cancel stops it before anything is requested.
class WebViewNavigationStartingEventArgs {
 public:
  explicit WebViewNavigationStartingEventArgs(std::string uri) : uri_(std::move(uri)) {}
  const std::string& Uri() const noexcept { return uri_; }
  bool Cancel() const noexcept { return cancel_; }
  void Cancel(bool value) noexcept { cancel_ = value; }

 private:
  std::string uri_;
  bool cancel_ = false;
};

// A navigation ended: shown, or failed (no back-end, a refused address, a failed load, an HTTP
// error). The status is the main document's HTTP status, 0 when there was none.
class WebViewNavigationCompletedEventArgs {
 public:
  WebViewNavigationCompletedEventArgs(std::string uri, bool success, std::uint32_t status)
      : uri_(std::move(uri)), success_(success), status_(status) {}
  const std::string& Uri() const noexcept { return uri_; }
  bool IsSuccess() const noexcept { return success_; }
  std::uint32_t HttpStatusCode() const noexcept { return status_; }

 private:
  std::string uri_;
  bool success_;
  std::uint32_t status_;
};

// A page called window.external.notify(value).
class NotifyEventArgs {
 public:
  NotifyEventArgs(std::string callingUri, std::string value) : callingUri_(std::move(callingUri)), value_(std::move(value)) {}
  const std::string& CallingUri() const noexcept { return callingUri_; }
  const std::string& Value() const noexcept { return value_; }

 private:
  std::string callingUri_;
  std::string value_;
};

// A page asked for a new window (a target=_blank link, window.open). Unless a handler sets
// Handled, the address goes to the system's browser through the launcher.
class WebViewNewWindowRequestedEventArgs {
 public:
  explicit WebViewNewWindowRequestedEventArgs(std::string uri) : uri_(std::move(uri)) {}
  const std::string& Uri() const noexcept { return uri_; }
  bool Handled() const noexcept { return handled_; }
  void Handled(bool value) noexcept { handled_ = value; }

 private:
  std::string uri_;
  bool handled_ = false;
};

}  // namespace Platform::UI
