#pragma once

#include <string>
#include <string_view>

namespace Platform::Net {

// Percent-encoding of UTF-8 text for URIs and forms. Characters are classified by explicit ASCII
// ranges, never by the process locale.
class PercentEncoding {
 public:
  enum class Space { Percent, Plus };

  // ASCII letters and digits and the characters of `kept` stay as they are; a blank becomes "+"
  // when asked; every other byte becomes "%" and two upper-case hexadecimal digits.
  static std::string Encode(std::string_view text, std::string_view kept, Space space = Space::Percent);
  // The unreserved characters of URIs ("-", "_", ".", "~") kept.
  static std::string EncodeUriComponent(std::string_view text) { return Encode(text, "-_.~"); }
  // "%" and two hexadecimal digits of either case become that byte; any other "%" stays as it is.
  static std::string Decode(std::string_view text);
};

}  // namespace Platform::Net
