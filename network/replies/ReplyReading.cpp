/*
 * Turns a reply's body into text for the record readers, and turns failures into exception_ptr
 * values that can be kept. A reader gives its stream to ReadAll, passes what escapes to Describe,
 * and asks StatusFailure about the status. The functions share no state.
 */
#include "network/replies/ReplyReading.h"

#include "platform/json/JsonException.h"
#include "platform/storage/MemoryStream.h"
#include "shell/LogManager.h"

namespace LumivaPro::Network {

Platform::Threading::Task<std::shared_ptr<Platform::Storage::Stream>> ReplyReading::BodyAsync(
    std::shared_ptr<Platform::Net::HttpResponseMessage> response, Platform::Threading::CancellationToken token) {
  std::string body = co_await response->ReadAsStringAsync(token);
  std::vector<std::uint8_t> bytes(body.begin(), body.end());
  co_return std::make_shared<Platform::Storage::MemoryStream>(std::move(bytes));
}

std::string ReplyReading::ReadAll(const std::shared_ptr<Platform::Storage::Stream>& stream) {
  if (!stream) throw Platform::Runtime::ArgumentNullException("stream");
  // Closes the stream whether reading returns or throws. A failure of Close is swallowed, because
  // an exception leaving a destructor would end the program.
  struct Closer {
    Platform::Storage::Stream& stream;
    ~Closer() {
      try {
        stream.Close();
      } catch (...) {
      }
    }
  } closer{*stream};
  return stream->ReadToEndAsText();
}

// Rethrowing is how the stored exception's type is found; one that is not a JsonException is
// returned unchanged.
std::exception_ptr ReplyReading::Describe(std::exception_ptr failure, std::string_view recordType) {
  try {
    std::rethrow_exception(failure);
  } catch (const Platform::Json::JsonException& error) {
    std::string reason = "The reply body could not be read as " + std::string(recordType) + ".";
    // Kind mismatches name only JSON kinds; other reasons may quote a value from the body.
    if (error.Reason().starts_with("Expected ")) reason += " " + error.Reason();
    Platform::Json::JsonException restated(reason);
    if (!error.Path().empty()) restated.PrependPath(error.Path());
    return std::make_exception_ptr(restated);
  } catch (...) {
    return failure;
  }
}

// Converts the throw into a value, null for a good status, so callers can test it.
std::exception_ptr ReplyReading::StatusFailure(const Platform::Net::HttpResponseMessage& response) {
  try {
    response.EnsureSuccessStatusCode();
    return nullptr;
  } catch (...) {
    return std::current_exception();
  }
}

void ReplyReading::Log(std::exception_ptr failure) { Managers::LogManager::LogError(std::move(failure)); }

std::optional<Platform::Net::Uri> ReplyReading::NextPageLink(const std::optional<std::string>& link) {
  if (!link) return std::nullopt;
  auto uri = Platform::Net::Uri::TryCreate(*link);
  if (!uri || (uri->Scheme() != "http" && uri->Scheme() != "https") || uri->Host().empty()) return std::nullopt;
  return uri;
}

}  // namespace LumivaPro::Network
