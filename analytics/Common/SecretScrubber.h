#pragma once

#include <string>
#include <string_view>

namespace LumivaPro::Analytics::Common {

// Crash texts leave the device: the values of access tokens, codes, keys, secrets, passwords and
// Authorization headers that an error message may quote (a failed request's address, a reply
// body) become "***" before they are stored.
class SecretScrubber final {
 public:
  SecretScrubber() = delete;
  static std::string Scrub(std::string_view text);
};

}  // namespace LumivaPro::Analytics::Common
