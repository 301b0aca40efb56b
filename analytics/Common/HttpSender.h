#pragma once

#include <chrono>
#include <exception>
#include <string>

#include "platform/runtime/Object.h"
#include "platform/threading/Task.h"

namespace LumivaPro::Analytics::Common {

// Posts analytics texts to the collector, one HTTP client per request. A request counts as
// accepted only on a 2xx status; the reply's body is not read.
class HttpSender : public Platform::Runtime::Object {
 public:
  explicit HttpSender(std::chrono::milliseconds timeout = std::chrono::seconds(100));

  // True when accepted. Any failure (no connection, the time-out, another status) is logged as a
  // crash report and gives false; nothing is raised.
  Platform::Threading::Task<bool> SendAsync(std::string json, std::string address);
  // The failure, or null when accepted; logs nothing.
  Platform::Threading::Task<std::exception_ptr> TrySendAsync(std::string json, std::string address);

  std::chrono::milliseconds Timeout() const { return timeout_; }

 private:
  std::chrono::milliseconds timeout_;
};

}  // namespace LumivaPro::Analytics::Common
