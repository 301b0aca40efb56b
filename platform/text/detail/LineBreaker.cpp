#include "platform/text/detail/LineBreaker.h"

#include <algorithm>

namespace Platform::Text::detail {
namespace {

// Sums of float advances may exceed a width they exactly fill by rounding alone.
float Slack(float maxWidth) { return std::max(1e-4f, maxWidth * 1e-6f); }

// Where the line that starts at `start` ends.
std::uint32_t LineEnd(std::span<const BreakCharacter> chars, std::uint32_t start, float maxWidth,
                      WordWrapping wrapping) {
  const auto count = static_cast<std::uint32_t>(chars.size());
  const bool anyCharacter = wrapping == WordWrapping::Character;
  const float limit = maxWidth + Slack(maxWidth);
  float width = 0, visible = 0;
  std::uint32_t lastBreak = start;
  for (std::uint32_t i = start; i < count; ++i) {
    const BreakCharacter& c = chars[i];
    if (i > start && (c.lineBreakBefore || (anyCharacter && c.charBreakBefore))) lastBreak = i;
    width += c.advance;
    if (!c.white) visible = width;
    if (visible <= limit || i == start) continue;
    if (lastBreak > start) return lastBreak;
    if (wrapping == WordWrapping::WholeWord) {
      std::uint32_t next = i + 1;
      while (next < count && !chars[next].lineBreakBefore) ++next;
      return next;
    }
    // Breaking the word: before this character, or the nearest grapheme boundary before it.
    std::uint32_t at = i;
    while (at > start + 1 && !chars[at].charBreakBefore) --at;
    if (chars[at].charBreakBefore) return at;
    std::uint32_t next = i + 1;
    while (next < count && !chars[next].charBreakBefore) ++next;
    return next;
  }
  return count;
}

}  // namespace

std::vector<std::uint32_t> BreakLines(std::span<const BreakCharacter> characters, float maxWidth,
                                      WordWrapping wrapping) {
  std::vector<std::uint32_t> starts{0};
  if (wrapping == WordWrapping::NoWrap) return starts;
  const auto count = static_cast<std::uint32_t>(characters.size());
  for (std::uint32_t start = 0;;) {
    start = LineEnd(characters, start, maxWidth, wrapping);
    if (start >= count) break;
    starts.push_back(start);
  }
  return starts;
}

}  // namespace Platform::Text::detail
