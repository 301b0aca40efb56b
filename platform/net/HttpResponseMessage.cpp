/*
 * Implements an HTTP reply whose body may still be arriving. Both read paths go through ReadLoop,
 * which takes bytes from the shared ResponseBody and suspends while none are buffered; ReadAll
 * repeats it until a zero count marks the end. The coroutines hold their own reference to the
 * body, so it outlives the response object if a read is still pending.
 */
#include "platform/net/HttpResponseMessage.h"

#include <charconv>

#include "platform/net/ResponseBody.h"
#include "platform/runtime/TextLimit.h"

namespace Platform::Net {

namespace {

// The caller's buffer is held as a raw pointer across suspensions, so it must stay valid until the
// task completes.
Threading::Task<std::size_t> ReadLoop(std::shared_ptr<detail::ResponseBody> body, char* buffer,
                                      std::size_t size, Threading::CancellationToken token) {
  for (;;) {
    token.ThrowIfCancellationRequested();
    std::exception_ptr error;
    auto count = body->TryRead(buffer, size, error);
    // A failed body yields a count of 0 together with an error, so the error has to be tested
    // first or a broken transfer would look like a normal end.
    if (error) std::rethrow_exception(error);
    if (count) co_return *count;
    auto wait = body->WaitForData();
    // Cancellation only wakes the waiter; the exception comes from the check at the top of the
    // next pass. Registering after WaitForData means there is already a waiter for Wake to
    // complete.
    auto registration = token.Register([body] { body->Wake(); });
    co_await wait.ConfigureAwait(false);
    registration.Dispose();
  }
}

Threading::Task<std::string> ReadAll(std::shared_ptr<detail::ResponseBody> body, std::int64_t limit,
                                     Threading::CancellationToken token) {
  std::string text;
  std::string chunk(64 * 1024, '\0');
  for (;;) {
    auto count = co_await ReadLoop(body, chunk.data(), chunk.size(), token).ConfigureAwait(false);
    if (count == 0) co_return text;
    // Checked before appending, so the text never exceeds the limit. With a limit of 10 and 8
    // bytes held, a count of 2 passes and a count of 3 fails.
    if (static_cast<std::int64_t>(text.size() + count) > limit) {
      body->Abandon();
      throw Runtime::HttpRequestException(HttpResponseMessage::TooLargeMessage(limit));
    }
    text.append(chunk.data(), count);
  }
}

}  // namespace

HttpResponseMessage::HttpResponseMessage(int statusCode, std::string reasonPhrase, HttpHeaders headers,
                                         Uri requestUri, std::shared_ptr<detail::ResponseBody> body,
                                         std::int64_t maxBufferSize)
    : statusCode_(statusCode),
      reasonPhrase_(Runtime::TextLimit::Prefix(reasonPhrase, MaxReasonPhraseBytes)),
      headers_(std::move(headers)),
      requestUri_(std::move(requestUri)),
      body_(std::move(body)),
      maxBufferSize_(maxBufferSize) {}

std::string HttpResponseMessage::TooLargeMessage(std::int64_t limit) {
  return "The response content is larger than the limit of " + std::to_string(limit) + " bytes.";
}

HttpResponseMessage::~HttpResponseMessage() {
  // Abandon does nothing once the transfer has finished, so a fully received body is unaffected.
  if (body_) body_->Abandon();
}

std::optional<std::int64_t> HttpResponseMessage::ContentLength() const {
  auto text = headers_.TryGetValue("Content-Length");
  if (!text) return std::nullopt;
  std::int64_t length = 0;
  // The whole value must be one non-negative number: "12 " or "12, 12" leaves text unread, and an
  // overflowing number sets ec. Each gives no length, as if the header were absent.
  auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), length);
  if (ec != std::errc() || end != text->data() + text->size() || length < 0) return std::nullopt;
  return length;
}

void HttpResponseMessage::EnsureSuccessStatusCode() const {
  if (IsSuccessStatusCode()) return;
  throw Runtime::HttpRequestException("Response status code does not indicate success: " +
                                          std::to_string(statusCode_) + " (" + reasonPhrase_ + ").",
                                      statusCode_);
}

Threading::Task<std::size_t> HttpResponseMessage::ReadAsync(char* buffer, std::size_t size,
                                                            Threading::CancellationToken token) {
  return ReadLoop(body_, buffer, size, token);
}

Threading::Task<std::string> HttpResponseMessage::ReadAsStringAsync(Threading::CancellationToken token) {
  // An early refusal that saves the transfer. ReadAll still counts the bytes itself, because the
  // header may be absent.
  if (auto announced = ContentLength(); announced && *announced > maxBufferSize_) {
    body_->Abandon();
    // This method is not a coroutine, so the failure is wrapped in a task and surfaces where the
    // caller awaits it, as ReadAll's does.
    return Threading::Task<>::FromException<std::string>(
        std::make_exception_ptr(Runtime::HttpRequestException(TooLargeMessage(maxBufferSize_))));
  }
  return ReadAll(body_, maxBufferSize_, token);
}

}  // namespace Platform::Net
