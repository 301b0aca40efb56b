/*
 * Builds and sends one HTTP request from the controller's current fields. DoRequestAsync enters
 * SendAsync, which runs PrepareSend and then ExchangeAsync; that picks the address, makes a
 * client, adds headers and chooses a body. A failure in those steps comes back to SendAsync to be
 * logged and passed to HandleRequestError. The fields are read during the send, not copied
 * beforehand, so they must stay unchanged until it ends.
 */
#include "network/requests/BaseRequestController.h"

#include "network/accounts/IAccountState.h"
#include "network/replies/ReplyReading.h"
#include "network/accounts/User.h"
#include "network/requests/UrlText.h"
#include "platform/runtime/Exceptions.h"
#include "platform/security/Guid.h"
#include "platform/storage/AppConfig.h"
#include "platform/storage/ConfigKeys.h"
#include "shell/LogManager.h"

namespace LumivaPro::Network {

using LumivaPro::Managers::LogManager;
using Platform::Net::HttpContent;
using Platform::Net::HttpHeaders;
using Platform::Net::HttpResponseMessage;
using Platform::Net::Uri;
using Platform::Threading::CancellationToken;
using Platform::Threading::Task;

namespace {

bool Present(const BaseRequestController::HeaderPair& pair) { return !pair.first.empty() && !pair.second.empty(); }

}  // namespace

Uri BaseRequestController::BaseUri() {
  if (baseUri_) return *baseUri_;
  namespace ConfigKeys = Platform::Storage::ConfigKeys;
  auto base = Platform::Storage::AppConfig::Current()->GetString(ConfigKeys::BackendBaseUrl);
  if (base.empty()) {
    throw Platform::Runtime::NotConfiguredException(
        "The address Backend.BaseUrl is not configured; the request is not sent.");
  }
  return Uri(base);
}

// GetLocation's Other becomes Default here, so PostBody's prepared form body needs Other to be set
// explicitly. With no explicit kind this reads BaseUri, and so throws when no base is configured.
SocialClient::ServerType BaseRequestController::RequestServerType() {
  if (requestServerType_) return *requestServerType_;
  return GetLocation() == ServerType::Lumiva ? ServerType::Lumiva : ServerType::Default;
}

Uri BaseRequestController::AbsaluteUri() { return Uri(BaseUri(), GetUri()); }

SocialClient::ServerType BaseRequestController::GetLocation() {
  return BaseUri().AbsolutePath().find("lumiva") != std::string::npos ? ServerType::Lumiva : ServerType::Other;
}

std::string BaseRequestController::Quoted(std::string_view text) {
  std::string quoted = "\"";
  // For example, a"b.jpg becomes "a%22b.jpg" with the outer quotes included. A percent sign
  // already in the text is left as it is.
  for (char c : text) {
    if (c == '"') quoted += "%22";
    else if (c == '\r') quoted += "%0D";
    else if (c == '\n') quoted += "%0A";
    else if (c == '\0') quoted += "%00";
    else quoted += c;
  }
  return quoted + "\"";
}

BaseRequestController::FileContent BaseRequestController::CreateFileContent(
    const std::shared_ptr<Platform::Storage::Stream>& stream, const std::string& fileName,
    const std::string& contentType) {
  // ReadAll loads the whole file into memory and closes the stream, so the caller cannot read it
  // again.
  auto content = std::make_shared<Platform::Net::ByteArrayContent>(ReplyReading::ReadAll(stream));
  content->Headers().Add("Content-Type", contentType);
  // nameofFile already carries its quotes; only the file name still needs them.
  return {content, nameofFile, Quoted(fileName)};
}

void BaseRequestController::HandleRequestError(std::exception_ptr error) { std::rethrow_exception(error); }

// The lock gives null when no shared_ptr owns the controller; the caller must then keep it alive
// until the task ends.
Task<std::shared_ptr<HttpResponseMessage>> BaseRequestController::DoRequestAsync(CancellationToken token) {
  return SendAsync(weak_from_this().lock(), this, token);
}

Task<std::shared_ptr<HttpResponseMessage>> BaseRequestController::SendAsync(
    std::shared_ptr<Platform::Runtime::Object> keepAlive, BaseRequestController* self, CancellationToken token) {
  std::exception_ptr failure;
  try {
    // Runs before any field is read for the request, so an override can still change the address,
    // headers or body.
    self->PrepareSend();
    co_return co_await ExchangeAsync(self, token).ConfigureAwait(false);
  } catch (...) {
    failure = std::current_exception();
  }
  LogManager::LogError(failure);
  self->HandleRequestError(failure);
  (void)keepAlive;
  // Reached only when an override of HandleRequestError returns instead of raising; the caller
  // then receives a null response.
  co_return nullptr;
}

void BaseRequestController::AddRequestHeaders(HttpHeaders& headers, const Uri& uri) {
  // A failure in this block is logged and the send goes on without the remaining headers of the
  // block. The authorization and extra headers come after it and are still tried.
  try {
    if (ignoreLanguageCode_ && headers.Contains("Language-Code")) {
      // Removed first so that the header carries en-US alone.
      headers.Remove("Language-Code");
      headers.Add("Language-Code", "en-US");
    }
    const auto& extraKey = extraHeaderProperty_.first;
    if (!headers.Contains("platform") && !extraKey.empty() && extraKey.find("platform") == std::string::npos)
      headers.Add("platform", "windows");
    // The key goes only to the backend itself, never to a host a reply named.
    if (RequestServerType() == ServerType::Lumiva && SocialClient::IsBackend(uri)) {
      if (auto user = IAccountState::RegisteredUser()) SocialClient::TryAddHeader(headers, "x-api-key", *user->key);
    }
  } catch (...) {
    LogManager::LogError(std::current_exception());
  }
  if (Present(authorizationProperty_)) {
    SocialClient::TryAddHeader(headers, "Authorization",
                               authorizationProperty_.first + " " + authorizationProperty_.second);
  }
  if (Present(extraHeaderProperty_))
    SocialClient::TryAddHeader(headers, extraHeaderProperty_.first, extraHeaderProperty_.second);
}

Task<std::shared_ptr<HttpContent>> BaseRequestController::MultipartAsync(BaseRequestController* self) {
  // A fresh GUID serves as the boundary, so that it is very unlikely to occur inside a part.
  auto content = std::make_shared<Platform::Net::MultipartFormDataContent>(
      Platform::Security::Guid::NewGuid().ToString());
  if (self->postParam_) {
    for (const auto& [key, value] : *self->postParam_)
      content->Add(std::make_shared<Platform::Net::StringContent>(value, "text/plain"), Quoted(key));
  }
  for (const auto& [file, name] : *self->fileProperty_) {
    // A null entry fails the whole send, not just its own part.
    if (!file) throw Platform::Runtime::ArgumentNullException("FileProperty");
    // Never OpenAsync: it would create a missing file and send it empty.
    auto stream = co_await file->OpenExistingForReadAsync().ConfigureAwait(false);
    auto part = self->CreateFileContent(stream, name, "image/jpeg");
    content->Add(part.Content, part.Name, part.FileName);
  }
  co_return content;
}

// The first match wins: non-empty JSON, then the prepared text for type Other, then the form
// fields. An empty JSON string counts as none, and a null field map gives an empty form.
std::shared_ptr<HttpContent> BaseRequestController::PostBody() {
  if (jsonObject_ && !jsonObject_->empty())
    return std::make_shared<Platform::Net::StringContent>(*jsonObject_, "application/json");
  if (RequestServerType() == ServerType::Other)
    return std::make_shared<Platform::Net::StringContent>(requestContent_, "application/x-www-form-urlencoded");
  std::vector<std::pair<std::string, std::string>> fields;
  if (postParam_) fields.assign(postParam_->begin(), postParam_->end());
  return std::make_shared<Platform::Net::FormUrlEncodedContent>(std::move(fields));
}

Task<std::shared_ptr<HttpResponseMessage>> BaseRequestController::ExchangeAsync(BaseRequestController* self,
                                                                                CancellationToken token) {
  using Platform::Net::HttpMethod;
  bool ongoing = self->onGoingUrl_.has_value();
  // A paging address replaces both base and path. The server type on the next line may still read
  // BaseUri, so a missing base can fail this send too.
  Uri uri = ongoing ? UrlText::WithPageLimit(*self->onGoingUrl_) : self->AbsaluteUri();
  SocialClient client(self->RequestServerType(), uri);
  // Gets the final address, so the check that guards the API key sees the host actually contacted.
  self->AddRequestHeaders(client.DefaultRequestHeaders(), uri);
  std::shared_ptr<Platform::Net::HttpRequestMessage> request;
  // Files outrank the request type and the JSON body: even a Get becomes a multipart POST. An
  // empty list that is set also counts.
  if (self->fileProperty_) {
    request = std::make_shared<Platform::Net::HttpRequestMessage>(HttpMethod::Post, uri);
    request->Content(co_await MultipartAsync(self).ConfigureAwait(false));
  } else if (self->requestType_ == Network::RequestType::Get) {
    request = std::make_shared<Platform::Net::HttpRequestMessage>(HttpMethod::Get, uri);
  } else {
    request = std::make_shared<Platform::Net::HttpRequestMessage>(HttpMethod::Post, uri);
    request->Content(self->PostBody());
  }
  SocialClient::BindIdentifyingHeaders(*request);
  // Waits for the whole body, since the client is local and ends with this coroutine.
  co_return co_await client
      .SendAsync(request, Platform::Net::HttpCompletionOption::ResponseContentRead, token)
      .ConfigureAwait(false);
}

}  // namespace LumivaPro::Network
