/*
 * Pages a local source list into an observable one and checks page sizes, the end condition and
 * when items appear. A load is asked for through LoadMoreItemsAsync and completes once the
 * dispatcher runs, so the tests either await it or drive the dispatcher by hand. The source holds
 * the numbers from 1 upwards, which makes each item's value its position plus one.
 */
#include "network/paging/IncrementalLoadingLocalCollection.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "tests/support/DispatcherTest.h"

using LumivaPro::Network::IncrementalLoadingLocalCollection;
using Platform::Runtime::ObservableCollection;

namespace {

class IncrementalLoadingLocalCollectionTest : public Lumiva::Testing::DispatcherTest {
 protected:
  static std::shared_ptr<ObservableCollection<int>> Source(int count) {
    std::vector<int> items(static_cast<std::size_t>(count));
    std::iota(items.begin(), items.end(), 1);
    return std::make_shared<ObservableCollection<int>>(std::move(items));
  }

  // The counts of successive loads until the list has no more items.
  std::vector<std::uint32_t> LoadAll(IncrementalLoadingLocalCollection<int>& list, std::uint32_t asked) {
    // Stops after 20 loads, so a list that never reports its end fails the comparison instead of
    // looping forever; the longest case needs four.
    std::vector<std::uint32_t> counts;
    while (list.HasMoreItems() && counts.size() < 20) counts.push_back(Await(list.LoadMoreItemsAsync(asked)).Count);
    return counts;
  }
};

}  // namespace

TEST_F(IncrementalLoadingLocalCollectionTest, PagesTheSourceUntilAPageComesBackEmpty) {
  struct Case {
    int sourceSize;
    std::uint32_t asked;
    std::vector<std::uint32_t> pages;
  };
  // The page size defaults to 10, and the count asked for does not change it: 25 items asked by 50
  // come as 10, 10, 5, 0, and 3 items asked by 1 come as 3, 0. Only an empty page ends the list,
  // so 20 items take a third load.
  for (const auto& c : {Case{25, 10, {10, 10, 5, 0}}, Case{20, 10, {10, 10, 0}}, Case{7, 10, {7, 0}},
                        Case{0, 10, {0}}, Case{25, 50, {10, 10, 5, 0}}, Case{3, 1, {3, 0}}}) {
    auto source = Source(c.sourceSize);
    auto list = std::make_shared<IncrementalLoadingLocalCollection<int>>(source);
    EXPECT_TRUE(list->HasMoreItems());
    EXPECT_EQ(LoadAll(*list, c.asked), c.pages) << c.sourceSize << " asked " << c.asked;
    EXPECT_EQ(list->Items(), source->Items());
    EXPECT_FALSE(list->HasMoreItems());
  }
}

TEST_F(IncrementalLoadingLocalCollectionTest, ItemsArriveOnTheDispatcherOneChangeEach) {
  auto list = std::make_shared<IncrementalLoadingLocalCollection<int>>(Source(12), 5);
  int changes = 0;
  list->CollectionChanged().add([&](const auto&, const auto&) { ++changes; });
  auto load = list->LoadMoreItemsAsync(1);
  // Nothing is added during the call itself; the items arrive only when the dispatcher runs.
  EXPECT_EQ(list->Count(), 0u);
  EXPECT_FALSE(load.IsCompleted());
  dispatcher->RunUntilIdle();
  EXPECT_EQ(load.Result().Count, 5u);
  EXPECT_EQ(changes, 5);
  EXPECT_EQ(list->Items(), (std::vector<int>{1, 2, 3, 4, 5}));
  // The limit is inclusive: 12, the size of the source, is accepted and 13 is not.
  EXPECT_TRUE(list->LoadNextPage(12));
  EXPECT_FALSE(list->LoadNextPage(13));
  // Pages count from zero: page 2 of size 5 starts at offset 10 and holds the last two items,
  // while page 3 would start at 15 and is empty.
  EXPECT_EQ(list->GetItems(2, 5), (std::vector<int>{11, 12}));
  EXPECT_TRUE(list->GetItems(3, 5).empty());
  // The source is never changed by the list.
  EXPECT_EQ(list->Collection()->Count(), 12u);
}
