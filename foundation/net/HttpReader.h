#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "foundation/io/IKeyReadable.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpResponseMessage.h"
#include "platform/runtime/Object.h"

namespace Lumiva::Net {

// One GET for an address, with a time limit on the wait for the reply's status line and headers.
// The body is read afterwards by the caller and is never timed.
class HttpReader : public Platform::Runtime::Object,
                   public IO::IKeyReadable<std::string, std::shared_ptr<Platform::Net::HttpResponseMessage>> {
 public:
  using Response = std::shared_ptr<Platform::Net::HttpResponseMessage>;

  static constexpr std::int32_t DefaultTimeOut = 30000;

  // `timeOut` in milliseconds on the process clock; 0 or less waits for ever.
  explicit HttpReader(std::int32_t timeOut = DefaultTimeOut) : timeOut_(timeOut) {}

  std::int32_t TimeOut() const { return timeOut_; }
  void TimeOut(std::int32_t value) { timeOut_ = value; }

  // The reply with its body still to come. The address is sent as it is, with no header of our
  // own. Only http and https are spoken (ArgumentException otherwise); a status outside 2xx fails
  // with HttpRequestException; the time limit and `otoken` end the wait as cancelled.
  Platform::Threading::Task<Response> GetObjectAsync(const std::optional<std::string>& key,
                                                     Platform::Threading::CancellationToken otoken) override;

 private:
  static Platform::Threading::Task<Response> ReadAsync(std::shared_ptr<Platform::Net::HttpClient> client,
                                                       std::optional<std::string> key, std::int32_t timeOut,
                                                       Platform::Threading::CancellationToken otoken);

  std::atomic<std::int32_t> timeOut_;
};

}  // namespace Lumiva::Net
