#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/io/VFile.h"
#include "network/requests/IRequestController.h"
#include "network/oauth/SocialClient.h"
#include "platform/net/HttpContent.h"
#include "platform/storage/Stream.h"

namespace LumivaPro::Network {

enum class RequestType { Get = 0, Post = 1 };

// A request to the backend, the AI service or a sign-in provider: its target, method,
// parameters, body and extra headers, sent by DoRequestAsync on a client made for that one send.
// One controller may be sent many times; two sends must not overlap while a caller changes it.
class BaseRequestController : public Platform::Runtime::Object, public virtual IRequestController {
 public:
  using ServerType = SocialClient::ServerType;
  using HeaderPair = std::pair<std::string, std::string>;
  using FileList = std::vector<std::pair<std::shared_ptr<Lumiva::IO::VFile>, std::string>>;

  // A multipart file part: its content and the disposition's name and file name, quoted.
  struct FileContent {
    std::shared_ptr<Platform::Net::HttpContent> Content;
    std::string Name;
    std::string FileName;
  };

  // The form-field name of every uploaded file part, quotes included.
  std::string nameofFile = "\"file\"";

  // The explicit base when set; else the configured backend API (a missing one fails the send).
  virtual Platform::Net::Uri BaseUri();
  virtual void BaseUri(std::optional<Platform::Net::Uri> value) { baseUri_ = std::move(value); }

  // The explicit kind when one was set; else Lumiva when GetLocation says so, else Default.
  ServerType RequestServerType();
  void RequestServerType(std::optional<ServerType> value) { requestServerType_ = value; }

  // Form fields of a POST, or the text parts of a multipart POST; in the map's order.
  const std::shared_ptr<RequestPropertyMap>& PostParam() const { return postParam_; }
  void PostParam(std::shared_ptr<RequestPropertyMap> value) { postParam_ = std::move(value); }
  // A prepared form body, sent only to a server of type Other.
  const std::string& RequestContent() const { return requestContent_; }
  void RequestContent(std::string value) { requestContent_ = std::move(value); }

  std::optional<Platform::Net::Uri> OnGoingUrl() const override { return onGoingUrl_; }
  void OnGoingUrl(std::optional<Platform::Net::Uri> value) override { onGoingUrl_ = std::move(value); }
  const std::optional<Platform::Net::Uri>& MainOnGoingUrl() const { return mainOnGoingUrl_; }
  void MainOnGoingUrl(std::optional<Platform::Net::Uri> value) { mainOnGoingUrl_ = std::move(value); }
  void ResetOnGoingUrl() override { onGoingUrl_ = mainOnGoingUrl_; }

  Network::RequestType RequestType() const { return requestType_; }
  void RequestType(Network::RequestType value) { requestType_ = value; }
  // Scheme and parameter of an "Authorization" header; an empty part means none.
  const HeaderPair& AuthorizationProperty() const { return authorizationProperty_; }
  void AuthorizationProperty(HeaderPair value) { authorizationProperty_ = std::move(value); }
  // One extra header; an empty part means none.
  const HeaderPair& ExtraHeaderProperty() const { return extraHeaderProperty_; }
  void ExtraHeaderProperty(HeaderPair value) { extraHeaderProperty_ = std::move(value); }

  std::shared_ptr<RequestPropertyMap> RequestProperties() const override { return requestProperties_; }
  void RequestProperties(std::shared_ptr<RequestPropertyMap> value) { requestProperties_ = std::move(value); }

  bool IgnoreLanguageCode() const { return ignoreLanguageCode_; }
  void IgnoreLanguageCode(bool value) { ignoreLanguageCode_ = value; }
  // Files to upload with the name sent for each; while set the request is a multipart POST.
  const std::optional<FileList>& FileProperty() const { return fileProperty_; }
  void FileProperty(std::optional<FileList> value) { fileProperty_ = std::move(value); }
  const std::optional<std::string>& JsonObject() const { return jsonObject_; }
  void JsonObject(std::optional<std::string> value) { jsonObject_ = std::move(value); }

  // The path, or a whole address, of the request; the base class has none.
  virtual std::string GetUri() { return {}; }
  // GetUri resolved against BaseUri (RFC 3986), anew at every read.
  Platform::Net::Uri AbsaluteUri();
  // Lumiva when BaseUri's path holds "lumiva", else Other.
  virtual ServerType GetLocation();

  // The reply whatever its status; any failure is logged and re-raised through
  // HandleRequestError. Continuations do not return to the caller's context.
  Platform::Threading::Task<std::shared_ptr<Platform::Net::HttpResponseMessage>> DoRequestAsync(
      Platform::Threading::CancellationToken token) override;
  Platform::Threading::Task<std::shared_ptr<Platform::Net::HttpResponseMessage>> DoRequestAsync() {
    return DoRequestAsync(Platform::Threading::CancellationToken());
  }

  virtual FileContent CreateFileContent(const std::shared_ptr<Platform::Storage::Stream>& stream,
                                        const std::string& fileName, const std::string& contentType);
  // Re-raises `error`.
  virtual void HandleRequestError(std::exception_ptr error);

  // A text between double quotes for a multipart disposition: quotes and line breaks inside it
  // are percent-encoded so that a file name cannot end the parameter or the header.
  static std::string Quoted(std::string_view text);

 protected:
  BaseRequestController() = default;
  explicit BaseRequestController(Network::RequestType type) : requestType_(type) {}

  // Runs at the start of every send, inside its failure handling.
  virtual void PrepareSend() {}

  // Steps 1 to 9 of a send, without the logging of failures.
  static Platform::Threading::Task<std::shared_ptr<Platform::Net::HttpResponseMessage>> ExchangeAsync(
      BaseRequestController* self, Platform::Threading::CancellationToken token);

 private:
  static Platform::Threading::Task<std::shared_ptr<Platform::Net::HttpResponseMessage>> SendAsync(
      std::shared_ptr<Platform::Runtime::Object> keepAlive, BaseRequestController* self,
      Platform::Threading::CancellationToken token);
  void AddRequestHeaders(Platform::Net::HttpHeaders& headers, const Platform::Net::Uri& uri);
  static Platform::Threading::Task<std::shared_ptr<Platform::Net::HttpContent>> MultipartAsync(
      BaseRequestController* self);
  std::shared_ptr<Platform::Net::HttpContent> PostBody();

  std::optional<Platform::Net::Uri> baseUri_;
  std::optional<ServerType> requestServerType_;
  std::shared_ptr<RequestPropertyMap> postParam_;
  std::string requestContent_;
  std::optional<Platform::Net::Uri> onGoingUrl_;
  Network::RequestType requestType_ = Network::RequestType::Get;
  HeaderPair authorizationProperty_;
  HeaderPair extraHeaderProperty_;
  std::shared_ptr<RequestPropertyMap> requestProperties_;
  bool ignoreLanguageCode_ = false;
  std::optional<FileList> fileProperty_;
  std::optional<Platform::Net::Uri> mainOnGoingUrl_;
  std::optional<std::string> jsonObject_;
};

}  // namespace LumivaPro::Network
