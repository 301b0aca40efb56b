/*
 * Keeps character styles as a sorted list of runs, each reaching to the start of the next and the
 * last to the text's length. Lookups search by start, Split makes a boundary and Merge removes
 * needless ones.
 */
#include "platform/text/detail/StyleRuns.h"

#include <algorithm>

namespace Platform::Text::detail {
namespace {

auto Containing(const std::vector<StyleRuns::Run>& runs, std::uint32_t position) {
  // Relies on a run starting at 0, which the constructor provides; without it there might be
  // nothing to step back to.
  return std::prev(std::upper_bound(runs.begin(), runs.end(), position,
                                    [](std::uint32_t p, const StyleRuns::Run& r) { return p < r.start; }));
}

}  // namespace

StyleRuns::StyleRuns(std::uint32_t textLength, const CharacterStyle& initial)
    : length_(textLength), runs_{{0, initial}} {}

const CharacterStyle& StyleRuns::At(std::uint32_t position) const {
  return Containing(runs_, position)->style;
}

std::uint32_t StyleRuns::RunEnd(std::uint32_t position) const {
  const auto next = std::next(Containing(runs_, position));
  return next == runs_.end() ? length_ : next->start;
}

std::size_t StyleRuns::Split(std::uint32_t position) {
  if (position >= length_) return runs_.size();
  auto it = Containing(runs_, position);
  // The new run copies the style, so nothing changes visibly: splitting a single run at 4 gives
  // starts 0 and 4 and answers 1.
  if (it->start != position) it = runs_.insert(std::next(it), Run{position, it->style});
  return static_cast<std::size_t>(it - runs_.begin());
}

void StyleRuns::Merge() {
  // The first of equal neighbours survives, and its start with it, so the merged run covers them
  // all.
  auto last = std::unique(runs_.begin(), runs_.end(),
                          [](const Run& a, const Run& b) { return a.style == b.style; });
  runs_.erase(last, runs_.end());
}

}  // namespace Platform::Text::detail
