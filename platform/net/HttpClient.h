#pragma once

#include <chrono>
#include <memory>

#include "platform/net/HttpRequestMessage.h"
#include "platform/net/HttpResponseMessage.h"
#include "platform/threading/Task.h"

namespace Platform::Net {

enum class HttpCompletionOption {
  // The send completes once the whole body has arrived.
  ResponseContentRead,
  // The send completes once the status line and headers have arrived; the body is read after.
  ResponseHeadersRead,
};

// Sends requests over libcurl on one I/O thread. Only http and https are spoken, redirects
// included; certificates are verified; bodies are not decompressed. Every status is an answer:
// callers that want failures for non-2xx call EnsureSuccessStatusCode. Completions arrive on the
// thread pool, so awaiting code never runs on the I/O thread.
class HttpClient {
 public:
  HttpClient();

  HttpHeaders& DefaultRequestHeaders() { return defaultHeaders_; }
  // How long a send may take: the whole exchange, or only until the headers with
  // ResponseHeadersRead (a slow body is then never cut off). Negative: no limit. 100 s by default.
  std::chrono::milliseconds Timeout() const { return timeout_; }
  void Timeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }

  // Fails with ArgumentException for a scheme other than http and https, with TimeoutException
  // when the time-out passes, with OperationCanceledException when `token` is cancelled and with
  // HttpRequestException when no reply could be had.
  Threading::Task<std::shared_ptr<HttpResponseMessage>> SendAsync(
      std::shared_ptr<HttpRequestMessage> request,
      HttpCompletionOption option = HttpCompletionOption::ResponseContentRead,
      Threading::CancellationToken token = {});

  Threading::Task<std::shared_ptr<HttpResponseMessage>> GetAsync(
      const Uri& uri, HttpCompletionOption option = HttpCompletionOption::ResponseContentRead,
      Threading::CancellationToken token = {});
  Threading::Task<std::shared_ptr<HttpResponseMessage>> PostAsync(const Uri& uri,
                                                                  std::shared_ptr<HttpContent> content,
                                                                  Threading::CancellationToken token = {});
  Threading::Task<std::shared_ptr<HttpResponseMessage>> HeadAsync(const Uri& uri,
                                                                  Threading::CancellationToken token = {});

 private:
  HttpHeaders defaultHeaders_;
  std::chrono::milliseconds timeout_{100000};
};

}  // namespace Platform::Net
