#pragma once

#include <string>
#include <string_view>

namespace LumivaPro::Analytics::Common {

// The pieces the analytics JSON texts are joined from.
class JsonText final {
 public:
  JsonText() = delete;

  // `text` as a JSON string: quotation mark and reverse solidus escaped, line feed, carriage
  // return and tab as \n, \r, \t, other control characters as \u00XX, everything else as it is.
  // A byte that is not valid UTF-8 becomes U+FFFD, so one bad text cannot make a body the
  // collector refuses for ever.
  static std::string Quote(std::string_view text);

  // True when the whole text is one JSON array.
  static bool IsArray(std::string_view text);
};

}  // namespace LumivaPro::Analytics::Common
