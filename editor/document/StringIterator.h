#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace Inkor::Svg {

// Reads path data one command at a time: the command letter and the numbers after it. A number
// is a run of digits and points, optionally after a "-"; any other character ends it, so "1e5"
// reads as 1 and 5 and "M0-5" as 0 and −5. Numbers before the first command are read (a
// malformed one fails) and dropped. Nothing is allocated: a long path reads at the text's pace.
class StringIterator {
 public:
  enum class CharType { Other = 0, Number = 1, NumberSeparator = 2, Separator = 3, End = 4, Command = 5 };

  // No command takes more numbers than this; the ones after are read but not kept.
  static constexpr std::size_t KeptNumbers = 6;

  StringIterator(std::string_view text, std::string_view commands, std::string_view separators);

  // Moves to the next command with its numbers; false once the text has no more. A number that
  // is malformed ("1.5.5") or beyond a float fails with a format error.
  bool Next();
  char Letter() const { return letter_; }
  // The first numbers of the command, at most KeptNumbers of them.
  std::span<const float> Numbers() const { return {numbers_.data(), count_ < KeptNumbers ? count_ : KeptNumbers}; }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
  std::array<CharType, 256> types_{};
  char letter_ = 0;
  std::array<float, KeptNumbers> numbers_{};
  std::size_t count_ = 0;
};

}  // namespace Inkor::Svg
