#pragma once

#include <memory>

#include "platform/net/HttpContent.h"
#include "platform/net/HttpHeaders.h"
#include "platform/net/Uri.h"

namespace Platform::Net {

enum class HttpMethod { Get, Post, Head };

class HttpRequestMessage {
 public:
  HttpRequestMessage(HttpMethod method, Uri requestUri)
      : method_(method), requestUri_(std::move(requestUri)) {}

  HttpMethod Method() const { return method_; }
  const Uri& RequestUri() const { return requestUri_; }
  HttpHeaders& Headers() { return headers_; }
  const HttpHeaders& Headers() const { return headers_; }
  const std::shared_ptr<HttpContent>& Content() const { return content_; }
  void Content(std::shared_ptr<HttpContent> content) { content_ = std::move(content); }

 private:
  HttpMethod method_;
  Uri requestUri_;
  HttpHeaders headers_;
  std::shared_ptr<HttpContent> content_;
};

}  // namespace Platform::Net
