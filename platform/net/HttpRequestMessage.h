#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/net/HttpContent.h"
#include "platform/net/HttpHeaders.h"
#include "platform/net/Uri.h"

namespace Platform::Net {

enum class HttpMethod { Get, Post, Head };

enum class RedirectPolicy {
  // Up to 10 hops, http and https only.
  Follow,
  // A 3xx reply comes back as it is, with its Location.
  None,
};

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

  Net::RedirectPolicy RedirectPolicy() const { return redirectPolicy_; }
  void RedirectPolicy(Net::RedirectPolicy value) { redirectPolicy_ = value; }

  // Headers of this name, the client's defaults included, go only while every address of the
  // redirect chain has the first address's origin; once a hop leaves it they are never sent again
  // in that chain. "Authorization" and "Cookie" are always bound so.
  void BindToOrigin(std::string headerName) { originBound_.push_back(std::move(headerName)); }
  const std::vector<std::string>& OriginBoundHeaders() const { return originBound_; }

 private:
  HttpMethod method_;
  Uri requestUri_;
  HttpHeaders headers_;
  std::shared_ptr<HttpContent> content_;
  Net::RedirectPolicy redirectPolicy_ = Net::RedirectPolicy::Follow;
  std::vector<std::string> originBound_;
};

}  // namespace Platform::Net
