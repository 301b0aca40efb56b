#include "analytics/Common/SecretScrubber.h"

#include <regex>

namespace LumivaPro::Analytics::Common {

namespace {

// A parameter name that ends in one of the secret words: access_token, code, x-api-key,
// MagicKey, client_secret, password, ...
constexpr const char* kName = R"([A-Za-z0-9_\-]*(?:token|code|key|secret|password|authorization))";

const std::regex& QueryPairs() {
  static const std::regex pattern(std::string(R"(\b()") + kName + R"()=([^&\s"',;#]+))",
                                  std::regex::ECMAScript | std::regex::icase);
  return pattern;
}

const std::regex& JsonMembers() {
  static const std::regex pattern(std::string(R"((")") + kName + R"("\s*:\s*")((?:[^"\\]|\\.)*)("))",
                                  std::regex::ECMAScript | std::regex::icase);
  return pattern;
}

const std::regex& Headers() {
  static const std::regex pattern(
      R"(\b((?:proxy-)?authorization|x-api-key|[A-Za-z\-]*token)(\s*:\s*)(?:(bearer|basic|token)\s+)?([^\s,;"']+))",
      std::regex::ECMAScript | std::regex::icase);
  return pattern;
}

}  // namespace

std::string SecretScrubber::Scrub(std::string_view text) {
  std::string scrubbed(text);
  scrubbed = std::regex_replace(scrubbed, JsonMembers(), "$1***$3");
  scrubbed = std::regex_replace(scrubbed, QueryPairs(), "$1=***");
  std::string out;
  auto last = scrubbed.cbegin();
  for (std::sregex_iterator it(scrubbed.cbegin(), scrubbed.cend(), Headers()), end; it != end; ++it) {
    const auto& match = *it;
    out.append(last, match[0].first);
    out += match[1].str() + match[2].str();
    if (match[3].matched) out += match[3].str() + " ";
    out += "***";
    last = match[0].second;
  }
  out.append(last, scrubbed.cend());
  return out;
}

}  // namespace LumivaPro::Analytics::Common
