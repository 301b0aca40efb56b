#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/net/HttpResponseMessage.h"
#include "platform/net/Uri.h"
#include "platform/storage/Stream.h"
#include "platform/threading/CancellationToken.h"
#include "platform/threading/Task.h"

namespace LumivaPro::Network {

// The non-template half of the reply readers: reading a body and turning failures into the
// errors that are logged and kept. Logs are uploaded, so no failure kept here quotes the body.
class ReplyReading final {
 public:
  // The reply's body as a stream over its bytes, for the readers.
  static Platform::Threading::Task<std::shared_ptr<Platform::Storage::Stream>> BodyAsync(
      std::shared_ptr<Platform::Net::HttpResponseMessage> response, Platform::Threading::CancellationToken token = {});
  // The whole stream as text; the stream is closed on every path.
  static std::string ReadAll(const std::shared_ptr<Platform::Storage::Stream>& stream);
  // The failure to keep for one that escaped reading `recordType`: a JSON failure is restated by
  // where it happened and, for a mismatch of kinds, what was expected, never with a value.
  static std::exception_ptr Describe(std::exception_ptr failure, std::string_view recordType);
  // The failure of a reply whose status is not 2xx.
  static std::exception_ptr StatusFailure(const Platform::Net::HttpResponseMessage& response);
  // Logs `failure` through the log facade.
  static void Log(std::exception_ptr failure);
  // A reply's next-page link as an address; none when it is missing or not a whole http(s)
  // address, so that a bad link ends the paging by links instead of failing the list.
  static std::optional<Platform::Net::Uri> NextPageLink(const std::optional<std::string>& link);
};

}  // namespace LumivaPro::Network
