#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/net/HttpHeaders.h"
#include "platform/net/Uri.h"
#include "platform/threading/Task.h"

namespace Platform::Net {

namespace detail {
class ResponseBody;
}

// A reply: status, headers and a body that is either already complete (the default) or still
// arriving (HttpCompletionOption::ResponseHeadersRead), read in pieces with ReadAsync.
class HttpResponseMessage {
 public:
  // A longer reason phrase is cut there: it is the server's text, quoted in failures and logs.
  static constexpr std::size_t MaxReasonPhraseBytes = 1024;

  HttpResponseMessage(int statusCode, std::string reasonPhrase, HttpHeaders headers, Uri requestUri,
                      std::shared_ptr<detail::ResponseBody> body,
                      std::int64_t maxBufferSize = std::int64_t{64} << 20);
  ~HttpResponseMessage();

  int StatusCode() const { return statusCode_; }
  const std::string& ReasonPhrase() const { return reasonPhrase_; }
  const HttpHeaders& Headers() const { return headers_; }
  // The address that answered, after redirects.
  const Uri& RequestUri() const { return requestUri_; }
  // From Content-Length; none when the server did not say.
  std::optional<std::int64_t> ContentLength() const;

  bool IsSuccessStatusCode() const { return statusCode_ >= 200 && statusCode_ <= 299; }
  // Fails with HttpRequestException carrying the status when it is not 2xx.
  void EnsureSuccessStatusCode() const;

  // The next bytes of the body, at most `size`; 0 at its end. Fails with the transfer's error when
  // the connection broke, or when fewer bytes arrived than Content-Length announced.
  Threading::Task<std::size_t> ReadAsync(char* buffer, std::size_t size,
                                         Threading::CancellationToken token = {});
  // The rest of the body. A body announced or grown beyond the client's buffer limit fails with
  // HttpRequestException, and the transfer is dropped.
  Threading::Task<std::string> ReadAsStringAsync(Threading::CancellationToken token = {});

  // The message of a body beyond `limit` bytes.
  static std::string TooLargeMessage(std::int64_t limit);

 private:
  int statusCode_;
  std::string reasonPhrase_;
  HttpHeaders headers_;
  Uri requestUri_;
  std::shared_ptr<detail::ResponseBody> body_;
  std::int64_t maxBufferSize_;
};

}  // namespace Platform::Net
