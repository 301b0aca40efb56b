/*
 * Signs and sends one request to the AI image service. DoRequestAsync hands over to a static
 * coroutine that checks the secrets, computes the signature headers, packs the image into a
 * multipart body and sends it as a Get or Post. The photo id comes from the request properties, so
 * a caller must set those before sending whenever an image is attached or no sid was given.
 */
#include "network/ai/AIRequestController.h"

#include <vector>

#include "foundation/LumivaConst.h"
#include "platform/net/HttpClient.h"
#include "platform/runtime/Exceptions.h"
#include "platform/security/Guid.h"
#include "platform/security/Hasher.h"
#include "platform/storage/ConfigKeys.h"

namespace LumivaPro::Network {

using Platform::Net::HttpResponseMessage;
using Platform::Threading::CancellationToken;
using Platform::Threading::Task;
namespace ConfigKeys = Platform::Storage::ConfigKeys;

namespace {

[[noreturn]] void NotConfigured(std::string_view setting) {
  throw Platform::Runtime::NotConfiguredException("The setting " + std::string(setting) +
                                                  " is not configured; the request is not sent.");
}

}  // namespace

AIRequestController::AIRequestController(GetBaseUrlDelegate baseUrlDelegate, GetUrlDelegate urlDelegate,
                                         std::string tokenKey, std::string keyWord, std::string sid)
    : RequestController(std::move(baseUrlDelegate), std::move(urlDelegate), Network::RequestType::Post),
      keyWord_(std::move(keyWord)),
      tokenKey_(std::move(tokenKey)),
      sid_(std::move(sid)) {}

std::string AIRequestController::HashMethod(std::string_view text, std::string_view algorithm) {
  using Platform::Security::Hasher;
  // The algorithm goes by name, so both signature forms share this one path.
  return Hasher::ComputeHex(Hasher::AlgorithmFromName(algorithm), text);
}

const std::string& AIRequestController::PhotoId() const {
  const auto& properties = RequestProperties();
  // Properties that were never set are reported here by name instead of being dereferenced as
  // null.
  if (!properties) throw Platform::Runtime::KeyNotFoundException("The request has no \"sid\" property.");
  return properties->At("sid");
}

void AIRequestController::RequireSecrets() const {
  if (!sid_.empty()) {
    if (tokenKey_.empty()) NotConfigured(ConfigKeys::AiServiceGeneralToken);
    return;
  }
  if (keyWord_.empty()) {
    // The magic feature signs with its own word; sketch and person cut-out share the other.
    NotConfigured(tokenKey_ == Lumiva::LumivaConst::MagicToken ? ConfigKeys::AiServiceMagicKey
                                                       : ConfigKeys::AiServiceMattingKey);
  }
  // Without a sid the token is the name of the signature header, not a secret, so an empty one is
  // reported as a bad argument and not as a missing setting.
  if (tokenKey_.empty()) throw Platform::Runtime::ArgumentException("The signature header has no name.", "TokenKey");
}

BaseRequestController::FileContent AIRequestController::CreateFileContent(
    const std::shared_ptr<Platform::Storage::Stream>& stream, const std::string& fieldName) {
  // Read from the start every time: a stream already sent once would otherwise go out empty.
  stream->Seek(0);
  auto bytes = stream->ReadToEnd();
  auto content = std::make_shared<Platform::Net::ByteArrayContent>(std::string(bytes.begin(), bytes.end()));
  // With field "image" and photo id "42" the part is named "image" and its file name is "42", both
  // in quotes.
  return {content, Quoted(fieldName), Quoted(PhotoId())};
}

Task<std::shared_ptr<HttpResponseMessage>> AIRequestController::DoRequestAsync(CancellationToken token) {
  // The lock gives the coroutine a share in this controller, which its frame holds across every
  // suspension. It is null when no shared_ptr owns the controller; then the caller must keep it
  // alive until the task ends.
  return SendAsync(weak_from_this().lock(), this, std::move(token));
}

Task<std::shared_ptr<HttpResponseMessage>> AIRequestController::SendAsync(
    std::shared_ptr<Platform::Runtime::Object> keepAlive, AIRequestController* self, CancellationToken token) {
  using Platform::Net::HttpMethod;
  (void)keepAlive;
  // Comes before the headers and the body, so a missing secret fails with nothing built.
  self->RequireSecrets();
  const auto uri = self->AbsaluteUri();

  Platform::Net::HttpClient client;
  auto& headers = client.DefaultRequestHeaders();
  std::vector<std::string> bound;
  if (!self->sid_.empty()) {
    headers.Add("sid", self->sid_);
    // With sid "a", token "t" and word "w" the value is "w" followed by the SHA-256 hex of "at".
    headers.Add("Authorization", self->keyWord_ + HashMethod(self->sid_ + self->tokenKey_, "SHA256"));
    bound = {"sid", "Authorization"};
  } else {
    // With photo id "42" and word "k" the value is the MD5 hex of "42k". The id must be the one
    // the image is sent under, since the part's file name uses the same property.
    headers.Add(self->tokenKey_, HashMethod(self->PhotoId() + self->keyWord_, "MD5"));
    bound = {self->tokenKey_};
  }

  // A fresh GUID is the part boundary, which makes a clash with the image bytes practically
  // impossible.
  auto body = std::make_shared<Platform::Net::MultipartFormDataContent>(Platform::Security::Guid::NewGuid().ToString());
  if (self->postImage_.Stream) {
    auto part = self->CreateFileContent(self->postImage_.Stream, self->postImage_.Name);
    body->Add(part.Content, part.Name, part.FileName);
  } else {
    body->AddWithoutHeaders(std::make_shared<Platform::Net::ByteArrayContent>(std::string()));
  }

  std::shared_ptr<Platform::Net::HttpRequestMessage> request;
  switch (self->RequestType()) {
    case Network::RequestType::Get:
      // A Get carries the same signature but not the body, even though an attached stream has been
      // read by now.
      request = std::make_shared<Platform::Net::HttpRequestMessage>(HttpMethod::Get, uri);
      break;
    case Network::RequestType::Post:
      request = std::make_shared<Platform::Net::HttpRequestMessage>(HttpMethod::Post, uri);
      request->Content(body);
      break;
    default:
      // A null reply is not an error: AIRequestManager takes it as nothing sent and ends without a
      // result.
      co_return nullptr;
  }
  // The names wait in a list because the request they are bound to exists only after the switch.
  // They are moved out, so the list is of no use afterwards.
  for (auto& name : bound) request->BindToOrigin(std::move(name));
  // Awaiting here, and not handing back the inner task, keeps the local client alive until the
  // send is over.
  co_return co_await client.SendAsync(request, Platform::Net::HttpCompletionOption::ResponseContentRead, token);
}

}  // namespace LumivaPro::Network
