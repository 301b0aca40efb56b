/*
 * Drives the loading logic of ItemExplorerViewModelBase with a subclass whose loads stay open
 * until the test completes them, so the state in the middle of a load can be examined. The fixture
 * fakes the network level, because LoadAsync starts nothing while offline. The tests cover the
 * offline case, a repeated call, overlapping calls and a failure followed by a retry. A separate
 * test checks how Item writes its dimensions in different cultures.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "editor/workspace/Item.h"
#include "editor/workspace/ItemExplorerViewModelBase.h"
#include "platform/globalization/ApplicationLanguages.h"
#include "platform/net/NetworkInformation.h"
#include "tests/support/DispatcherTest.h"

using LumivaPro::Explorers::Item;
using LumivaPro::Explorers::ItemExplorerViewModelBase;
using Platform::Net::NetworkConnectivityLevel;
using Platform::Net::NetworkInformation;
using Platform::Threading::Task;
using Platform::Threading::TaskCompletionSource;

namespace {

// Each load waits for the test to finish it.
class PendingExplorer : public ItemExplorerViewModelBase {
 public:
  // One entry is added for each call of InternalLoadAsync, so the size tells how many loads were
  // really started and the index picks the one to finish.
  std::vector<TaskCompletionSource<void>> loads;
  bool Loaded() const { return IsLoaded(); }

 protected:
  Task<void> InternalLoadAsync() override {
    loads.emplace_back();
    return loads.back().GetTask();
  }
};

class ItemExplorerViewModelBaseTest : public Lumiva::Testing::DispatcherTest {
 protected:
  void SetUp() override {
    DispatcherTest::SetUp();
    // Online is the starting point for each test. The override is static, so TearDown clears it
    // again before the dispatcher fixture is taken down.
    NetworkInformation::SetOverride(NetworkConnectivityLevel::InternetAccess);
  }
  void TearDown() override {
    NetworkInformation::SetOverride(std::nullopt);
    DispatcherTest::TearDown();
  }

  std::shared_ptr<PendingExplorer> explorer = std::make_shared<PendingExplorer>();
};

}  // namespace

TEST_F(ItemExplorerViewModelBaseTest, OfflineNothingLoadsAndALaterCallLoads) {
  NetworkInformation::SetOverride(NetworkConnectivityLevel::None);
  // The call completes although nothing was loaded, and it leaves the explorer unloaded. Were it
  // marked as loaded here, the call after the connection returns would do nothing.
  Await(explorer->LoadAsync());
  EXPECT_TRUE(explorer->loads.empty());
  EXPECT_FALSE(explorer->Loaded());

  NetworkInformation::SetOverride(NetworkConnectivityLevel::InternetAccess);
  auto load = explorer->LoadAsync();
  // LoadAsync reaches InternalLoadAsync before it returns, so the entry is there without running
  // the dispatcher first.
  ASSERT_EQ(explorer->loads.size(), 1u);
  explorer->loads[0].TrySetResult();
  Await(load);
  EXPECT_TRUE(explorer->Loaded());
}

TEST_F(ItemExplorerViewModelBaseTest, ALoadedExplorerDoesNotLoadAgain) {
  auto first = explorer->LoadAsync();
  explorer->loads[0].TrySetResult();
  Await(first);
  // No new entry may appear here: a second load would stay pending, since nothing in this test
  // completes it.
  Await(explorer->LoadAsync());
  EXPECT_EQ(explorer->loads.size(), 1u);
}

TEST_F(ItemExplorerViewModelBaseTest, OverlappingCallsShareTheLoadInFlight) {
  auto first = explorer->LoadAsync();
  auto second = explorer->LoadAsync();
  // Gives queued work its chance to run, so that a second load or an early completion would show
  // up before the checks.
  dispatcher->RunUntilIdle();
  EXPECT_EQ(explorer->loads.size(), 1u);
  EXPECT_FALSE(first.IsCompleted());
  EXPECT_FALSE(second.IsCompleted());
  explorer->loads[0].TrySetResult();
  Await(first);
  Await(second);
  EXPECT_TRUE(explorer->Loaded());
}

TEST_F(ItemExplorerViewModelBaseTest, AFailedLoadReachesEveryCallerAndTheNextCallLoadsAgain) {
  auto first = explorer->LoadAsync();
  auto second = explorer->LoadAsync();
  // Fails the one shared load while both callers are waiting on it.
  explorer->loads[0].TrySetException(std::make_exception_ptr(std::runtime_error("catalogue unreadable")));
  // Pointers are used so that the two original tasks are awaited. Each caller must get the
  // exception itself, with its type and text intact, not only the one that started the load.
  for (auto* load : {&first, &second}) {
    try {
      Await(*load);
      ADD_FAILURE() << "the failure did not reach the caller";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(error.what()), "catalogue unreadable");
    }
  }
  EXPECT_FALSE(explorer->Loaded());

  // The failed load must not be kept as the load in flight, or this call would get the old
  // exception again instead of opening a second entry.
  auto retry = explorer->LoadAsync();
  ASSERT_EQ(explorer->loads.size(), 2u);
  explorer->loads[1].TrySetResult();
  Await(retry);
  EXPECT_TRUE(explorer->Loaded());
}

TEST_F(ItemExplorerViewModelBaseTest, TheBaseUpdatesAndDisposesWithoutDoingAnything) {
  Await(explorer->UpdateExplorer());
  explorer->Dispose();
  EXPECT_TRUE(explorer->loads.empty());
  EXPECT_EQ(explorer->ItemSelectedHandler, nullptr);
  EXPECT_EQ(explorer->StartResource, nullptr);
}

TEST(ItemTest, TheDimensionIsWrittenInTheUsersCulture) {
  struct Case {
    std::string culture;
    float width, height;
    std::string text;
  };
  // The fraction 1.5 shows the decimal separator of the culture, while 1280 shows that no group
  // separator is written: "1280", not "1,280" or "1.280". Whole numbers also get no decimals.
  for (const auto& test : std::vector<Case>{{"en-US", 720, 1280, "720x1280px"},
                                            {"en-US", 1.5f, 2, "1.5x2px"},
                                            {"de-DE", 1.5f, 2, "1,5x2px"},
                                            {"de-DE", 720, 1280, "720x1280px"}}) {
    Platform::Globalization::ApplicationLanguages::PrimaryLanguageOverride(test.culture);
    Item item;
    item.Width = test.width;
    item.Height = test.height;
    EXPECT_EQ(item.Dimension(), test.text) << test.culture;
  }
  // The override is static and would otherwise stay at "de-DE", the last case, for the tests that
  // run after this one.
  Platform::Globalization::ApplicationLanguages::PrimaryLanguageOverride("");
}
