/*
 * Builds request bodies as in-memory strings, with the matching Content-Type set during
 * construction. Form fields and multipart parts are stored first and serialized on each call to
 * Bytes. A multipart body asks its parts for their own headers and bytes at that point, so changes
 * made to a shared part after it was added still show.
 */
#include "platform/net/HttpContent.h"

#include "platform/net/Uri.h"
#include "platform/runtime/Exceptions.h"

namespace Platform::Net {

StringContent::StringContent(std::string text, const std::string& mediaType)
    : ByteArrayContent(std::move(text)) {
  // Add throws when mediaType holds a line break or NUL, so construction fails.
  headers_.Add("Content-Type", mediaType + "; charset=utf-8");
}

FormUrlEncodedContent::FormUrlEncodedContent(std::vector<std::pair<std::string, std::string>> fields)
    : fields_(std::move(fields)) {
  headers_.Add("Content-Type", "application/x-www-form-urlencoded");
}

std::string FormUrlEncodedContent::Encode(const std::string& text) {
  std::string escaped = Uri::EscapeDataString(text);
  std::string out;
  out.reserve(escaped.size());
  for (std::size_t i = 0; i < escaped.size(); ++i) {
    // Works on escaped text, where a literal plus is already %2B, so "a b+c" becomes "a%20b%2Bc"
    // and then "a+b%2Bc".
    if (escaped.compare(i, 3, "%20") == 0) {
      out.push_back('+');
      i += 2;
    } else {
      out.push_back(escaped[i]);
    }
  }
  return out;
}

std::string FormUrlEncodedContent::Bytes() const {
  std::string body;
  for (const auto& [name, value] : fields_) {
    // Even an empty name and value append "=", so body is empty only before the first pair.
    if (!body.empty()) body.push_back('&');
    body += Encode(name) + "=" + Encode(value);
  }
  return body;
}

MultipartFormDataContent::MultipartFormDataContent(std::string boundary) : boundary_(std::move(boundary)) {
  if (boundary_.empty() || boundary_.size() > 70 || !HttpHeaders::IsValidValue(boundary_) ||
      boundary_.find('"') != std::string::npos)
    throw Runtime::ArgumentException("The boundary is not valid.", "boundary");
  headers_.Add("Content-Type", "multipart/form-data; boundary=" + boundary_);
}

void MultipartFormDataContent::Add(std::shared_ptr<HttpContent> content, std::string name) {
  Add(std::move(content), std::move(name), {});
}

void MultipartFormDataContent::Add(std::shared_ptr<HttpContent> content, std::string name,
                                   std::string fileName) {
  if (!content) throw Runtime::ArgumentNullException("content");
  // Both strings are later written straight into the part's header line, where a line break would
  // begin another header. An empty fileName passes and is left out of the output.
  if (!HttpHeaders::IsValidValue(name) || !HttpHeaders::IsValidValue(fileName))
    throw Runtime::ArgumentException("A part name must not contain line breaks.", "name");
  parts_.push_back({std::move(content), std::move(name), std::move(fileName)});
}

void MultipartFormDataContent::AddWithoutHeaders(std::shared_ptr<HttpContent> content) {
  if (!content) throw Runtime::ArgumentNullException("content");
  parts_.push_back({std::move(content), {}, {}, true});
}

std::string MultipartFormDataContent::Bytes() const {
  std::string body;
  for (const auto& part : parts_) {
    body += "--" + boundary_ + "\r\n";
    if (part.bare) {
      body += "\r\n" + part.content->Bytes() + "\r\n";
      continue;
    }
    body += "Content-Disposition: form-data; name=" + part.name;
    if (!part.fileName.empty()) body += "; filename=" + part.fileName;
    body += "\r\n";
    for (const auto& [header, value] : part.content->Headers().Fields()) body += header + ": " + value + "\r\n";
    body += "\r\n";
    body += part.content->Bytes();
    body += "\r\n";
  }
  // The closing delimiter has two extra dashes and is written even with no parts: boundary "b"
  // then gives just "--b--" and CRLF.
  body += "--" + boundary_ + "--\r\n";
  return body;
}

}  // namespace Platform::Net
