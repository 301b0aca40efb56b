#include "analytics/Common/SecretScrubber.h"

#include <array>

#include "platform/runtime/Ascii.h"

namespace LumivaPro::Analytics::Common {

namespace {

// Three passes over the text, each one scan that never looks at a byte more than a few times, so a
// text of any length costs its length: JSON members first, then query pairs, then headers.

namespace Ascii = Platform::Runtime::Ascii;

constexpr std::string_view kMarker = "***";

// A name that ends in one of these words (any case) names a secret: access_token, code, x-api-key,
// MagicKey, client_secret, password, ...
constexpr std::array<std::string_view, 6> kSecretWords{"token", "code", "key", "secret", "password", "authorization"};

bool IsNameChar(char c) { return Ascii::IsAlphanumeric(c) || c == '_' || c == '-'; }
bool IsWordChar(char c) { return Ascii::IsAlphanumeric(c) || c == '_'; }
bool IsHeaderNameChar(char c) { return Ascii::IsAlpha(c) || c == '-'; }
// What a query value or a header value may hold.
bool IsHeaderValueChar(char c) { return !Ascii::IsSpace(c) && c != ',' && c != ';' && c != '"' && c != '\''; }
bool IsQueryValueChar(char c) { return IsHeaderValueChar(c) && c != '&' && c != '#'; }

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && Ascii::EqualsIgnoreCase(text.substr(text.size() - suffix.size()), suffix);
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && Ascii::EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

bool NamesASecret(std::string_view name) {
  for (auto word : kSecretWords)
    if (EndsWithNoCase(name, word)) return true;
  return false;
}

// A word starts or ends at `at`.
bool IsBoundary(std::string_view text, std::size_t at) {
  const bool before = at > 0 && IsWordChar(text[at - 1]);
  const bool after = at < text.size() && IsWordChar(text[at]);
  return before != after;
}

std::size_t SkipSpaces(std::string_view text, std::size_t at) {
  while (at < text.size() && Ascii::IsSpace(text[at])) ++at;
  return at;
}

// Copies the text with some spans replaced, in order.
class Rewriter {
 public:
  explicit Rewriter(std::string_view text) : text_(text) { out_.reserve(text.size()); }
  // Everything before `from` as it is, then `with` in place of [from, to).
  void Replace(std::size_t from, std::size_t to, std::string_view with) {
    out_.append(text_.substr(copied_, from - copied_));
    out_.append(with);
    copied_ = to;
  }
  std::size_t Copied() const { return copied_; }
  std::string Finish() {
    out_.append(text_.substr(copied_));
    return std::move(out_);
  }

 private:
  std::string_view text_;
  std::string out_;
  std::size_t copied_ = 0;
};

// "name": "value" with a secret name; the value, escapes included, becomes the marker.
std::string ScrubJsonMembers(std::string_view text) {
  Rewriter out(text);
  const std::size_t n = text.size();
  std::size_t at = 0;
  while ((at = text.find('"', at)) != std::string_view::npos) {
    std::size_t nameEnd = at + 1;
    while (nameEnd < n && IsNameChar(text[nameEnd])) ++nameEnd;
    if (nameEnd >= n || text[nameEnd] != '"' || !NamesASecret(text.substr(at + 1, nameEnd - at - 1))) {
      ++at;
      continue;
    }
    std::size_t colon = SkipSpaces(text, nameEnd + 1);
    if (colon >= n || text[colon] != ':') {
      ++at;
      continue;
    }
    const std::size_t open = SkipSpaces(text, colon + 1);
    if (open >= n || text[open] != '"') {
      ++at;
      continue;
    }
    std::size_t close = open + 1;
    bool closed = false;
    while (close < n) {
      if (text[close] == '"') {
        closed = true;
        break;
      }
      if (text[close] == '\\') {
        // An escape of a line break, or none at the end, is no JSON text.
        if (close + 1 >= n || text[close + 1] == '\n' || text[close + 1] == '\r') break;
        close += 2;
        continue;
      }
      ++close;
    }
    if (!closed) {
      // No member that starts before here can end in a closing quote either: its own quotes would
      // have ended this value.
      at = close;
      continue;
    }
    out.Replace(open + 1, close, kMarker);
    at = close + 1;
  }
  return out.Finish();
}

// name=value with a secret name; the value becomes the marker.
std::string ScrubQueryPairs(std::string_view text) {
  Rewriter out(text);
  const std::size_t n = text.size();
  std::size_t at = 0;
  while ((at = text.find('=', at)) != std::string_view::npos) {
    std::size_t nameStart = at;
    while (nameStart > out.Copied() && IsNameChar(text[nameStart - 1])) --nameStart;
    // The name first: a value may hold "=", and is read only once its name has matched.
    if (!NamesASecret(text.substr(nameStart, at - nameStart))) {
      ++at;
      continue;
    }
    std::size_t valueEnd = at + 1;
    while (valueEnd < n && IsQueryValueChar(text[valueEnd])) ++valueEnd;
    if (valueEnd == at + 1) {
      ++at;
      continue;
    }
    out.Replace(at + 1, valueEnd, kMarker);
    at = valueEnd;
  }
  return out.Finish();
}

// The header name that ends at `end`, starting at or after `floor`: Authorization,
// Proxy-Authorization, x-api-key or any name of letters and hyphens ending in "token".
bool IsSecretHeaderName(std::string_view text, std::size_t floor, std::size_t end) {
  for (std::string_view name : {std::string_view("authorization"), std::string_view("x-api-key")}) {
    if (end - floor >= name.size() && EndsWithNoCase(text.substr(0, end), name) && IsBoundary(text, end - name.size()))
      return true;
  }
  constexpr std::string_view token = "token";
  if (end - floor < token.size() || !EndsWithNoCase(text.substr(0, end), token)) return false;
  std::size_t start = end - token.size();
  for (;;) {
    if (IsBoundary(text, start)) return true;
    if (start == floor || !IsHeaderNameChar(text[start - 1])) return false;
    --start;
  }
}

// Name: [scheme] value with a secret name; the value becomes the marker and the scheme stays,
// followed by one blank.
std::string ScrubHeaders(std::string_view text) {
  Rewriter out(text);
  const std::size_t n = text.size();
  std::size_t at = 0;
  while ((at = text.find(':', at)) != std::string_view::npos) {
    std::size_t nameEnd = at;
    while (nameEnd > out.Copied() && Ascii::IsSpace(text[nameEnd - 1])) --nameEnd;
    if (nameEnd == out.Copied() || !IsSecretHeaderName(text, out.Copied(), nameEnd)) {
      ++at;
      continue;
    }
    const std::size_t valueStart = SkipSpaces(text, at + 1);
    std::string_view scheme;
    std::size_t secretStart = valueStart;
    for (std::string_view word : {std::string_view("bearer"), std::string_view("basic"), std::string_view("token")}) {
      if (!StartsWithNoCase(text.substr(valueStart), word)) continue;
      const std::size_t after = valueStart + word.size();
      const std::size_t secret = SkipSpaces(text, after);
      if (secret > after && secret < n && IsHeaderValueChar(text[secret])) {
        scheme = text.substr(valueStart, word.size());
        secretStart = secret;
      }
      break;
    }
    std::size_t valueEnd = secretStart;
    while (valueEnd < n && IsHeaderValueChar(text[valueEnd])) ++valueEnd;
    if (valueEnd == secretStart) {
      ++at;
      continue;
    }
    std::string replacement;
    if (!scheme.empty()) replacement.append(scheme).append(" ");
    replacement.append(kMarker);
    out.Replace(valueStart, valueEnd, replacement);
    at = valueEnd;
  }
  return out.Finish();
}

}  // namespace

std::string SecretScrubber::Scrub(std::string_view text) {
  return ScrubHeaders(ScrubQueryPairs(ScrubJsonMembers(text)));
}

}  // namespace LumivaPro::Analytics::Common
