/*
 * Sends one GET and hands back the reply once its headers are in. GetObjectAsync passes the
 * current limit by value to the static ReadAsync, so the running coroutine does not touch the
 * reader object. There a linked source joins the caller's token with the timer, and the outcome is
 * sorted into cancelled, failed or returned.
 */
#include "foundation/net/HttpReader.h"

#include <chrono>
#include <exception>

#include "platform/net/Uri.h"

namespace Lumiva::Net {

using Platform::Net::HttpClient;
using Platform::Threading::CancellationToken;
using Platform::Threading::CancellationTokenSource;
using Platform::Threading::OperationCanceledException;
using Platform::Threading::Task;

namespace {

// The reader's own limit stands alone: the client's whole-exchange limit would cut slow bodies.
std::shared_ptr<HttpClient> UntimedClient() {
  auto client = std::make_shared<HttpClient>();
  client->Timeout(std::chrono::milliseconds(-1));
  return client;
}

}  // namespace

Task<HttpReader::Response> HttpReader::GetObjectAsync(const std::optional<std::string>& key, CancellationToken otoken) {
  return ReadAsync(UntimedClient(), key, TimeOut(), std::move(otoken));
}

Task<HttpReader::Response> HttpReader::ReadAsync(std::shared_ptr<HttpClient> client, std::optional<std::string> key,
                                                 std::int32_t timeOut, CancellationToken otoken) {
  auto limit = CancellationTokenSource::CreateLinkedTokenSource({otoken});
  if (timeOut > 0) limit.CancelAfter(std::chrono::milliseconds(timeOut));
  const CancellationToken token = limit.Token();
  if (token.IsCancellationRequested()) {
    limit.Dispose();
    throw OperationCanceledException(token);
  }

  Response response;
  std::exception_ptr failure;
  try {
    if (!key) throw Platform::Runtime::ArgumentNullException("key");
    auto request = std::make_shared<Platform::Net::HttpRequestMessage>(Platform::Net::HttpMethod::Get,
                                                                       Platform::Net::Uri(*key));
    response = co_await client->SendAsync(request, Platform::Net::HttpCompletionOption::ResponseHeadersRead, token);
  } catch (...) {
    // Held until the limit is disposed, so a null key or a bad address takes the same path as a
    // failed send.
    failure = std::current_exception();
  }
  // From here on neither the limit nor `otoken` reaches the transfer: the body is the caller's.
  const bool cancelled = token.IsCancellationRequested();
  limit.Dispose();
  // Tested before the failure and the reply: if the 30000 ms limit fires just as the headers
  // arrive, the caller still gets a cancellation.
  if (cancelled) throw OperationCanceledException(token);
  if (failure) std::rethrow_exception(failure);
  response->EnsureSuccessStatusCode();
  co_return response;
}

}  // namespace Lumiva::Net
