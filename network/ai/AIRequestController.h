#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "network/requests/RequestController.h"
#include "platform/net/HttpContent.h"
#include "platform/storage/Stream.h"

namespace LumivaPro::Network {

// One request to the AI image service. It replaces the backend pipeline entirely: its own client
// for the one send, no default headers, no "x-api-key", no logging, and a signature of its own:
// - with a sid: "sid", and "Authorization" = KeyWord + sha256hex(Sid + TokenKey);
// - without one: a header named TokenKey = md5hex(photo id + KeyWord), the photo id being the
//   "sid" entry of RequestProperties.
// The signature headers go only to the service's origin; a redirect elsewhere gets none of them.
class AIRequestController : public RequestController {
 public:
  // The image part of the body: its form-field name and its stream (none until one is attached).
  struct ImagePart {
    std::string Name;
    std::shared_ptr<Platform::Storage::Stream> Stream;
  };

  // Always a POST until a caller says otherwise.
  AIRequestController(GetBaseUrlDelegate baseUrlDelegate, GetUrlDelegate urlDelegate, std::string tokenKey,
                      std::string keyWord, std::string sid = "");

  const std::string& KeyWord() const { return keyWord_; }
  const std::string& TokenKey() const { return tokenKey_; }
  const std::string& Sid() const { return sid_; }
  const ImagePart& PostImage() const { return postImage_; }
  void PostImage(ImagePart value) { postImage_ = std::move(value); }

  using BaseRequestController::DoRequestAsync;
  // The reply as it came, unread. An empty token or signing word, and a photo-id signature without
  // a "sid" property, fail before anything is sent. Every send reads the attached stream from its
  // start. A request type other than Get and Post sends nothing and gives none.
  Platform::Threading::Task<std::shared_ptr<Platform::Net::HttpResponseMessage>> DoRequestAsync(
      Platform::Threading::CancellationToken token) override;

  // The image part: `name="<field>"; filename="<photo id>"`, no content type; the stream is read
  // from its start and left open for a later send.
  FileContent CreateFileContent(const std::shared_ptr<Platform::Storage::Stream>& stream, const std::string& fieldName);

  // Lower-case hexadecimal digest of the text's UTF-8 bytes; `algorithm` is "MD5" or "SHA256".
  static std::string HashMethod(std::string_view text, std::string_view algorithm);
  static std::string ComputeMD5(std::string_view text) { return HashMethod(text, "MD5"); }

 private:
  static Platform::Threading::Task<std::shared_ptr<Platform::Net::HttpResponseMessage>> SendAsync(
      std::shared_ptr<Platform::Runtime::Object> keepAlive, AIRequestController* self,
      Platform::Threading::CancellationToken token);
  // Fails with the setting's name, never its value, when a secret the signature needs is empty.
  void RequireSecrets() const;
  const std::string& PhotoId() const;

  std::string keyWord_;
  std::string tokenKey_;
  std::string sid_;
  ImagePart postImage_;
};

}  // namespace LumivaPro::Network
