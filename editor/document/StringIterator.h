#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace Inkor::Svg {

// Reads path data: commands and the numbers after each. A number is a run of digits and points,
// optionally after a "-"; any other character ends it, so "1e5" reads as 1 and 5 and "M0-5" as
// 0 and −5. Numbers before the first command are dropped.
class StringIterator {
 public:
  enum class CharType { Other = 0, Number = 1, NumberSeparator = 2, Separator = 3, End = 4, Command = 5 };

  struct Command {
    char Letter = 0;
    std::vector<float> Numbers;
  };

  // At most `maxCommands` commands are read; the rest of the text is left unread. A number that
  // is malformed ("1.5.5") or beyond a float fails with a format error.
  static std::vector<Command> ReadData(std::string_view text, std::string_view commands, std::string_view separators,
                                       std::size_t maxCommands);
};

}  // namespace Inkor::Svg
