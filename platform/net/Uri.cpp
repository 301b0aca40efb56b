/*
 * Splits a URI reference into its components, resolves references against a base and writes them
 * back as text. Parse cuts the text from the outside in: fragment, query, scheme, authority, and
 * what is left is the path. Optional members record whether a component was present at all, which
 * differs from being empty and steers both resolution and ToString. Paths are normalised only
 * during resolution, not by plain parsing.
 */
#include "platform/net/Uri.h"

#include "platform/net/PercentEncoding.h"
#include "platform/runtime/Ascii.h"

namespace Platform::Net {

namespace {

// RFC 3986 section 5.2.4.
std::string RemoveDotSegments(std::string input) {
  // Segments move from the front of input to output, and ".." takes the last one back. For
  // "/a/b/../c", output grows to "/a/b", "/../c" cuts it to "/a" and leaves "/c", giving "/a/c".
  std::string output;
  while (!input.empty()) {
    if (input.rfind("../", 0) == 0) {
      input.erase(0, 3);
    } else if (input.rfind("./", 0) == 0) {
      input.erase(0, 2);
    } else if (input.rfind("/./", 0) == 0) {
      // Erases two of the three characters, so the second slash remains to start the next segment.
      input.erase(0, 2);
    } else if (input == "/.") {
      input = "/";
    } else if (input.rfind("/../", 0) == 0 || input == "/..") {
      input = input == "/.." ? "/" : input.substr(3);
      auto last = output.rfind('/');
      // With no slash left in output everything is erased, so surplus ".." segments stop at the
      // root.
      output.erase(last == std::string::npos ? 0 : last);
    } else if (input == "." || input == "..") {
      input.clear();
    } else {
      // A leading slash belongs to its segment, so the search for the next one starts after it.
      auto next = input.find('/', input[0] == '/' ? 1 : 0);
      output += input.substr(0, next);
      input.erase(0, next == std::string::npos ? input.size() : next);
    }
  }
  return output;
}

// Replaces everything after the last slash of the base path: "/a/b" with "c" gives "/a/c". An
// empty base path under an authority gets a slash, so that the path does not run into the host.
std::string Merge(const Uri& base, const std::string& basePath, const std::string& relative) {
  if (base.HasAuthority() && basePath.empty()) return "/" + relative;
  auto slash = basePath.rfind('/');
  return slash == std::string::npos ? relative : basePath.substr(0, slash + 1) + relative;
}

}  // namespace

Uri::Uri(std::string_view text) { Parse(text); }

std::optional<Uri> Uri::TryCreate(std::string_view text) {
  try {
    return Uri(text);
  } catch (const UriFormatException&) {
    return std::nullopt;
  }
}

void Uri::Parse(std::string_view text) {
  // The bytes are read as unsigned; as signed values, UTF-8 bytes above 0x7f would be negative and
  // be rejected as control characters.
  for (unsigned char c : text)
    if (c <= 0x20 || c == 0x7f)
      throw UriFormatException("Invalid URI: the address contains a blank or a control character.");

  std::string rest(text);
  // The fragment goes first because it may contain "?", and the query next because it may contain
  // ":" and "/", which would mislead the searches below.
  if (auto hash = rest.find('#'); hash != std::string::npos) {
    fragment_ = rest.substr(hash + 1);
    rest.erase(hash);
  }
  if (auto question = rest.find('?'); question != std::string::npos) {
    query_ = rest.substr(question + 1);
    rest.erase(question);
  }
  auto colon = rest.find(':');
  auto firstSlash = rest.find('/');
  // A colon after a slash belongs to the path, so "a/b:c" has no scheme. "host:80" does have one:
  // the scheme is "host" and the path "80".
  if (colon != std::string::npos && (firstSlash == std::string::npos || colon < firstSlash)) {
    auto scheme = rest.substr(0, colon);
    bool valid = !scheme.empty() && Runtime::Ascii::IsAlpha(scheme[0]);
    for (char c : scheme) valid = valid && (Runtime::Ascii::IsAlphanumeric(c) || c == '+' || c == '-' || c == '.');
    if (!valid) throw UriFormatException("Invalid URI: the scheme is not valid.");
    scheme_ = Runtime::Ascii::ToLower(scheme);
    rest.erase(0, colon + 1);
  }
  if (rest.rfind("//", 0) == 0) {
    auto end = rest.find('/', 2);
    authority_ = rest.substr(2, end == std::string::npos ? std::string::npos : end - 2);
    rest.erase(0, end == std::string::npos ? rest.size() : end);
    std::string hostPort = *authority_;
    if (auto at = hostPort.rfind('@'); at != std::string::npos) {
      userInfo_ = hostPort.substr(0, at);
      hostPort.erase(0, at + 1);
    }
    auto portColon = hostPort.rfind(':');
    // A closing bracket after the last colon means the colon is inside an IPv6 address: "[::1]"
    // has no port, "[::1]:8080" has 8080.
    if (portColon != std::string::npos && hostPort.find(']', portColon) == std::string::npos) {
      auto port = hostPort.substr(portColon + 1);
      hostPort.erase(portColon);
      // "host:" is accepted and counts as having no explicit port.
      if (!port.empty()) {
        for (unsigned char c : port)
          if (!Runtime::Ascii::IsDigit(c)) throw UriFormatException("Invalid URI: the port is not valid.");
        // The length test comes first, so std::stoi sees at most five digits and cannot overflow.
        if (port.size() > 5 || std::stoi(port) > 65535)
          throw UriFormatException("Invalid URI: the port is not valid.");
        port_ = std::stoi(port);
      }
    }
    host_ = Runtime::Ascii::ToLower(hostPort);
  }
  path_ = rest;
  if (scheme_ && authority_ && host_.empty() && (*scheme_ == "http" || *scheme_ == "https"))
    throw UriFormatException("Invalid URI: the hostname could not be parsed.");
}

Uri::Uri(const Uri& base, std::string_view relativeText) {
  if (!base.IsAbsoluteUri()) throw Runtime::InvalidOperationException("The base address must be absolute.");
  Uri relative(relativeText);
  if (relative.scheme_) {
    *this = relative;
    path_ = RemoveDotSegments(path_);
    return;
  }
  scheme_ = base.scheme_;
  // The base's fragment is never inherited, even by an empty reference.
  fragment_ = relative.fragment_;
  if (relative.authority_) {
    authority_ = relative.authority_;
    userInfo_ = relative.userInfo_;
    host_ = relative.host_;
    port_ = relative.port_;
    path_ = RemoveDotSegments(relative.path_);
    query_ = relative.query_;
    return;
  }
  authority_ = base.authority_;
  userInfo_ = base.userInfo_;
  host_ = base.host_;
  port_ = base.port_;
  if (relative.path_.empty()) {
    path_ = base.path_;
    // The base's query survives only when the reference has neither a path nor a query. A bare "?"
    // counts as a query and replaces it with an empty one.
    query_ = relative.query_ ? relative.query_ : base.query_;
    return;
  }
  path_ = RemoveDotSegments(relative.path_.front() == '/' ? relative.path_
                                                          : Merge(base, base.path_, relative.path_));
  query_ = relative.query_;
}

int Uri::Port() const {
  if (port_) return *port_;
  if (scheme_ == "http") return 80;
  if (scheme_ == "https") return 443;
  return -1;
}

std::string Uri::Origin() const { return Scheme() + "://" + host_ + ":" + std::to_string(Port()); }

std::string Uri::ToString() const {
  std::string text;
  if (scheme_) text += *scheme_ + ":";
  if (authority_) {
    text += "//";
    if (!userInfo_.empty()) text += userInfo_ + "@";
    text += host_;
    if (port_) text += ":" + std::to_string(*port_);
  }
  text += path_;
  if (query_) text += "?" + *query_;
  if (fragment_) text += "#" + *fragment_;
  return text;
}

std::string Uri::EscapeDataString(std::string_view text) { return PercentEncoding::EncodeUriComponent(text); }

std::string Uri::UnescapeDataString(std::string_view text) { return PercentEncoding::Decode(text); }

std::vector<std::pair<std::string, std::string>> Uri::ParseQueryString(std::string_view query) {
  if (!query.empty() && query.front() == '?') query.remove_prefix(1);
  std::vector<std::pair<std::string, std::string>> pairs;
  auto decode = [](std::string_view piece) {
    // Plus signs are replaced before the escapes are decoded, so that "%2B" still yields a real
    // "+".
    std::string plus(piece);
    for (auto& c : plus)
      if (c == '+') c = ' ';
    return UnescapeDataString(plus);
  };
  // Splitting happens on the encoded text, so "%26" and "%3D" stay inside a name or value.
  // "a=1&&b&a=x=y" gives (a, 1), (b, empty) and (a, x=y): empty pieces are skipped, duplicates
  // keep their order, and only the first "=" divides.
  while (!query.empty()) {
    auto amp = query.find('&');
    auto pair = query.substr(0, amp);
    if (!pair.empty()) {
      auto eq = pair.find('=');
      pairs.emplace_back(decode(pair.substr(0, eq)),
                         eq == std::string_view::npos ? std::string() : decode(pair.substr(eq + 1)));
    }
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return pairs;
}

}  // namespace Platform::Net
