#pragma once

#include <cstddef>
#include <string_view>

namespace Platform::Runtime {

// Bounds for text that comes from outside and is kept or written on: a reply's reason phrase, a
// logged failure. One long line from a server must never cost more than its bound.
class TextLimit {
 public:
  // The most a logged or traced text keeps.
  static constexpr std::size_t LoggedBytes = 64 * 1024;

  // The longest start of `text` of at most `maxBytes` bytes that does not end inside a UTF-8
  // sequence; the rest is dropped.
  static std::string_view Prefix(std::string_view text, std::size_t maxBytes) noexcept;
};

}  // namespace Platform::Runtime
