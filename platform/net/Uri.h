#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/runtime/Exceptions.h"

namespace Platform::Net {

class UriFormatException : public Runtime::FormatException {
 public:
  using Runtime::FormatException::FormatException;
  PLATFORM_EXCEPTION_TYPE_NAME(UriFormatException)
};

// An RFC 3986 reference: absolute ("https://host/a?b") or relative ("../c", "/d?e").
class Uri {
 public:
  // Fails with UriFormatException on a text that is not a reference (a bad scheme, a bad port,
  // control characters or blanks).
  explicit Uri(std::string_view text);
  // Resolves `relative` against `base` (RFC 3986 section 5.2); `base` must be absolute.
  Uri(const Uri& base, std::string_view relative);

  static std::optional<Uri> TryCreate(std::string_view text);

  bool IsAbsoluteUri() const { return scheme_.has_value(); }
  // Lower-cased scheme without ":"; "" for a relative reference.
  std::string Scheme() const { return scheme_.value_or(""); }
  std::string Host() const { return host_; }
  // The explicit port, else the scheme's default (80, 443), else -1.
  int Port() const;
  bool HasAuthority() const { return authority_.has_value(); }
  const std::string& AbsolutePath() const { return path_; }
  // The query with its "?"; "" when there is none.
  std::string Query() const { return query_ ? "?" + *query_ : std::string(); }
  std::string Fragment() const { return fragment_ ? "#" + *fragment_ : std::string(); }
  // Scheme, host and port: what decides whether two addresses are the same server.
  std::string Origin() const;

  std::string ToString() const;
  friend bool operator==(const Uri& a, const Uri& b) { return a.ToString() == b.ToString(); }

  // Percent-encodes every byte but the unreserved characters A-Z a-z 0-9 - _ . ~
  static std::string EscapeDataString(std::string_view text);
  // Decodes %XX sequences; a malformed sequence stays as it is.
  static std::string UnescapeDataString(std::string_view text);
  // The name=value pairs of a query ("?" optional), decoded, "+" read as a blank.
  static std::vector<std::pair<std::string, std::string>> ParseQueryString(std::string_view query);

 private:
  Uri() = default;
  void Parse(std::string_view text);

  std::optional<std::string> scheme_;
  std::optional<std::string> authority_;
  std::string userInfo_;
  std::string host_;
  std::optional<int> port_;
  std::string path_;
  std::optional<std::string> query_;
  std::optional<std::string> fragment_;
};

}  // namespace Platform::Net
