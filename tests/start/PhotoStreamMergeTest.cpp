/*
 * Checks how two growing item lists are interleaved into one collection. A caller passes both
 * lists in full each time, with a state for each that says whether more may follow, and the merge
 * remembers how far it has moved. While both may deliver more, only complete pairs move; once one
 * is exhausted, the other's surplus follows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/ObservableCollection.h"
#include "start/chooser/PhotoStreamMerge.h"

using Lumiva::ViewModels::PhotoStreamMerge;
using State = PhotoStreamMerge::SourceState;

namespace {
// Builds names from the source and a running number: "d" with count 2 from 2 gives d2 and d3.
std::vector<std::string> SourceItems(const std::string& source, int count, int from = 0) {
  std::vector<std::string> items;
  for (int i = from; i < from + count; ++i) items.push_back(source + std::to_string(i));
  return items;
}
}  // namespace

TEST(PhotoStreamMergeTest, FirstPagesMergeToTheFiguresOfTheRuling) {
  struct Case {
    const char* name;
    int first, second;
    State firstState, secondState;
    std::size_t merged;
  };
  // With 30 and 10 both open, ten pairs move and 20 items wait; if the 10 are final, all 40 move.
  const Case cases[] = {
      {"30 + 30", 30, 30, State::MayDeliverMore, State::MayDeliverMore, 60},
      {"30 + a final 10", 30, 10, State::MayDeliverMore, State::Exhausted, 40},
      {"empty + 30", 0, 30, State::Exhausted, State::MayDeliverMore, 30},
      {"30 + 10 with more to come: the surplus waits", 30, 10, State::MayDeliverMore, State::MayDeliverMore, 20},
      {"both empty", 0, 0, State::Exhausted, State::Exhausted, 0},
  };
  for (const auto& c : cases) {
    Platform::Runtime::ObservableCollection<std::string> merged;
    PhotoStreamMerge merge;
    merge.Merge(SourceItems("u", c.first), c.firstState, SourceItems("d", c.second), c.secondState, merged);
    EXPECT_EQ(merged.Count(), c.merged) << c.name;
  }
}

TEST(PhotoStreamMergeTest, ItemsAlternateStartingWithTheFirstSourceAndAreMovedOnce) {
  Platform::Runtime::ObservableCollection<std::string> merged;
  PhotoStreamMerge merge;
  auto first = SourceItems("u", 3);
  auto second = SourceItems("d", 2);
  merge.Merge(first, State::MayDeliverMore, second, State::MayDeliverMore, merged);
  EXPECT_EQ(merged.Items(), (std::vector<std::string>{"u0", "d0", "u1", "d1"}));
  // The next pages: only what was not moved before, the waiting u2 first.
  auto more = SourceItems("d", 2, 2);
  second.insert(second.end(), more.begin(), more.end());
  // The first list is unchanged but now final, so u2 pairs with d2 and d3 follows alone.
  merge.Merge(first, State::Exhausted, second, State::MayDeliverMore, merged);
  EXPECT_EQ(merged.Items(), (std::vector<std::string>{"u0", "d0", "u1", "d1", "u2", "d2", "d3"}));
  // Nothing new arrived, so a repeated merge adds nothing.
  merge.Merge(first, State::Exhausted, second, State::Exhausted, merged);
  EXPECT_EQ(merged.Count(), 7u);
  // A photo both sources deliver shows twice; a reset starts both sources again.
  merge.Reset();
  Platform::Runtime::ObservableCollection<std::string> fresh;
  merge.Merge(std::vector<std::string>{"same"}, State::Exhausted, std::vector<std::string>{"same"}, State::Exhausted,
              fresh);
  EXPECT_EQ(fresh.Items(), (std::vector<std::string>{"same", "same"}));
}
