#pragma once

#include <cstdint>
#include <vector>

#include "platform/text/TextTypes.h"

namespace Platform::Text::detail {

// What a layout may set on part of its text.
struct CharacterStyle {
  float fontSize = 0;
  FontWeight weight = FontWeight::Normal;
  FontStyle style = FontStyle::Normal;
  bool underline = false;
  bool strikethrough = false;
  bool pairKerning = true;
  float characterSpacing = 0;  // added after each character
  float baselineOffset = 0;    // raises the text from the line's baseline (lowers it when negative)
  friend bool operator==(const CharacterStyle&, const CharacterStyle&) = default;
};

// The styles of a text as runs: each run starts where the style changes and lasts until the
// next; the first starts at 0.
class StyleRuns {
 public:
  struct Run {
    std::uint32_t start = 0;
    CharacterStyle style;
  };

  StyleRuns(std::uint32_t textLength, const CharacterStyle& initial);

  // Changes the style of [start, end), clamped to the text; neighbours that end up alike merge.
  template <class Change>
  void Apply(std::uint32_t start, std::uint32_t end, Change&& change) {
    end = end < length_ ? end : length_;
    if (start >= end) return;
    const std::size_t first = Split(start);
    const std::size_t last = Split(end);
    for (std::size_t i = first; i < last; ++i) change(runs_[i].style);
    Merge();
  }

  const CharacterStyle& At(std::uint32_t position) const;
  const std::vector<Run>& Runs() const { return runs_; }
  // Where the run holding `position` ends.
  std::uint32_t RunEnd(std::uint32_t position) const;

 private:
  // The index of the run that starts at `position`, splitting one if needed; the run count for
  // the text's end.
  std::size_t Split(std::uint32_t position);
  void Merge();

  std::uint32_t length_;
  std::vector<Run> runs_;
};

}  // namespace Platform::Text::detail
