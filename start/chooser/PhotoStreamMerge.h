#pragma once

#include <cstddef>
#include <vector>

namespace Lumiva::ViewModels {

// How far each source of the free-to-edit browser has been moved into its merged list. Items
// alternate, one of the first source and one of the second, while both have items not yet moved;
// once a source has nothing more to give, the other's waiting items follow in order. Every item a
// source delivered is moved, its newest included. Items are not compared: a photo both sources
// deliver shows twice.
class PhotoStreamMerge {
 public:
  enum class SourceState { MayDeliverMore, Exhausted };

  // Appends to `merged` the items of `first` and `second` (everything each source has delivered
  // so far) not moved before.
  template <class First, class Second, class Target>
  void Merge(const std::vector<First>& first, SourceState firstState, const std::vector<Second>& second,
             SourceState secondState, Target& merged) {
    while (firstIndex_ < first.size() && secondIndex_ < second.size()) {
      merged.Add(first[firstIndex_++]);
      merged.Add(second[secondIndex_++]);
    }
    if (secondState == SourceState::Exhausted)
      while (firstIndex_ < first.size()) merged.Add(first[firstIndex_++]);
    if (firstState == SourceState::Exhausted)
      while (secondIndex_ < second.size()) merged.Add(second[secondIndex_++]);
  }

  // Both sources start again (a new search).
  void Reset() {
    firstIndex_ = 0;
    secondIndex_ = 0;
  }

  std::size_t FirstIndex() const { return firstIndex_; }
  std::size_t SecondIndex() const { return secondIndex_; }

 private:
  std::size_t firstIndex_ = 0;
  std::size_t secondIndex_ = 0;
};

}  // namespace Lumiva::ViewModels
