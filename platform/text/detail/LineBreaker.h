#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/text/TextTypes.h"

namespace Platform::Text::detail {

struct BreakCharacter {
  float advance = 0;
  bool lineBreakBefore = false;  // a line may start here (after a space, between ideographs, …)
  bool charBreakBefore = false;  // a grapheme boundary: where a word may be broken at need
  bool white = false;
};

// Fills lines greedily: a line ends at the last break opportunity that keeps its text, less its
// trailing whitespace, within `maxWidth`. Every line holds at least one character. Answers the
// index of each line's first character (0 first); one line for no characters.
std::vector<std::uint32_t> BreakLines(std::span<const BreakCharacter> characters, float maxWidth,
                                      WordWrapping wrapping);

}  // namespace Platform::Text::detail
