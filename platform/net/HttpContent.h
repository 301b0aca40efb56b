#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/HttpHeaders.h"

namespace Platform::Net {

// A request body: its bytes and its content headers (Content-Type, ...).
class HttpContent {
 public:
  virtual ~HttpContent() = default;
  HttpHeaders& Headers() { return headers_; }
  const HttpHeaders& Headers() const { return headers_; }
  virtual std::string Bytes() const = 0;

 protected:
  HttpHeaders headers_;
};

class ByteArrayContent : public HttpContent {
 public:
  explicit ByteArrayContent(std::string bytes) : bytes_(std::move(bytes)) {}
  std::string Bytes() const override { return bytes_; }

 private:
  std::string bytes_;
};

// Text with "Content-Type: <mediaType>; charset=utf-8".
class StringContent : public ByteArrayContent {
 public:
  explicit StringContent(std::string text, const std::string& mediaType = "text/plain");
};

// name=value pairs in the form encoding: blanks as "+", unreserved characters kept, every other
// byte as %XX.
class FormUrlEncodedContent : public HttpContent {
 public:
  explicit FormUrlEncodedContent(std::vector<std::pair<std::string, std::string>> fields);
  std::string Bytes() const override;
  static std::string Encode(const std::string& text);

 private:
  std::vector<std::pair<std::string, std::string>> fields_;
};

// multipart/form-data. Each part's headers are written Content-Disposition first, then the part's
// own content headers; `name` and `fileName` are written as given (callers quote them once). A
// part added without headers is its boundary line, an empty line and its bytes.
class MultipartFormDataContent : public HttpContent {
 public:
  explicit MultipartFormDataContent(std::string boundary);
  void Add(std::shared_ptr<HttpContent> content, std::string name);
  void Add(std::shared_ptr<HttpContent> content, std::string name, std::string fileName);
  void AddWithoutHeaders(std::shared_ptr<HttpContent> content);
  const std::string& Boundary() const { return boundary_; }
  std::string Bytes() const override;

 private:
  struct Part {
    std::shared_ptr<HttpContent> content;
    std::string name;
    std::string fileName;
    bool bare = false;
  };
  std::string boundary_;
  std::vector<Part> parts_;
};

}  // namespace Platform::Net
