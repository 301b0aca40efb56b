#pragma once

#include <chrono>
#include <cstdint>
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
// included (each request's RedirectPolicy; the client follows them itself, so headers bound to
// the first origin never reach another; a request that would carry its body to another origin
// fails instead); certificates are verified; bodies are not decompressed. Every status is an answer:
// callers that want failures for non-2xx call EnsureSuccessStatusCode. Completions arrive on the
// thread pool, so awaiting code never runs on the I/O thread.
class HttpClient {
 public:
  HttpClient();

  HttpHeaders& DefaultRequestHeaders() { return defaultHeaders_; }
  // How long a send may take: the whole exchange, or only until the headers with
  // ResponseHeadersRead (a slow body is then never cut off). Negative: no limit. 100 s by default,
  // measured on the process clock (Threading::Clock), so a test's manual clock drives it.
  std::chrono::milliseconds Timeout() const { return timeout_; }
  void Timeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }

  // The most a reply's body may hold in memory: the whole body of a ResponseContentRead send, and
  // ReadAsStringAsync. A larger announced length is refused before the body is read; a body that
  // grows past it is cut off. Both fail with HttpRequestException. 64 MiB by default; ReadAsync
  // reads in pieces and is not limited.
  std::int64_t MaxResponseContentBufferSize() const { return maxBuffer_; }
  void MaxResponseContentBufferSize(std::int64_t bytes);
  static constexpr std::int64_t DefaultMaxResponseContentBufferSize = std::int64_t{64} << 20;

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
  std::int64_t maxBuffer_ = DefaultMaxResponseContentBufferSize;
};

}  // namespace Platform::Net
