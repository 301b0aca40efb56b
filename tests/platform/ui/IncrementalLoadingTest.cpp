/*
 * Checks when a list asks an incrementally loading source for more entries: on being shown, on
 * scrolling, after a failure and after a change of source. The source leaves every load pending
 * until the test completes or fails it, so a test can look at the list while a request is under
 * way. A typical round is to scroll, pump the dispatcher, check the pending count and finish the
 * load.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/DiagnosticTrace.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/ObservableCollection.h"
#include "platform/threading/ISupportIncrementalLoading.h"
#include "platform/ui/lists/ListViewBase.h"
#include "platform/ui/lists/ScrollViewer.h"
#include "tests/platform/ui/UiTest.h"
#include "tests/support/TraceCapture.h"

using namespace Platform::UI;
using Platform::Runtime::Value;
using Platform::Threading::LoadMoreItemsResult;
using Platform::Threading::Task;
using Platform::Threading::TaskCompletionSource;

namespace {

// 25 entries handed out in pages of 10; each load waits until the test finishes it.
class PagedSource : public Platform::Runtime::ObservableCollection<Value>,
                    public Platform::Threading::ISupportIncrementalLoading {
 public:
  bool HasMoreItems() const override { return next_ < 25; }
  // Ignores the number asked for. The returned task stays incomplete until FinishLoad or FailLoad
  // takes its entry from `pending_`, oldest first.
  Task<LoadMoreItemsResult> LoadMoreItemsAsync(std::uint32_t) override {
    ++requests;
    pending_.emplace_back();
    return pending_.back().GetTask();
  }

  std::size_t Pending() const { return pending_.size(); }
  void FinishLoad() {
    // Needs a pending load, since front() on an empty vector is undefined. The entry is copied out
    // and erased before items are added, so a request made in response to them joins a queue that
    // no longer holds this one.
    auto load = pending_.front();
    pending_.erase(pending_.begin());
    std::uint32_t added = 0;
    // Stops at a full page or at the 25th entry, so successive loads add 10, 10 and 5.
    for (; added < 10 && next_ < 25; ++added) Add(Value("entry " + std::to_string(next_++)));
    load.TrySetResult(LoadMoreItemsResult{added});
  }
  void FailLoad() {
    auto load = pending_.front();
    pending_.erase(pending_.begin());
    // Adds nothing and leaves `next_` alone, so HasMoreItems stays true and a later request gets
    // the same page.
    load.TrySetException(std::make_exception_ptr(Platform::Runtime::InvalidOperationException("offline")));
  }

  int requests = 0;

 private:
  int next_ = 0;
  std::vector<TaskCompletionSource<LoadMoreItemsResult>> pending_;
};

class IncrementalLoadingTest : public Lumiva::Testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Starts before the list is shown, so messages from its very first load are captured.
    trace = std::make_unique<Lumiva::Testing::TraceCapture>();
    source = std::make_shared<PagedSource>();
    list = std::make_shared<ListView>();
    list->Height(200);  // five containers of 40
    list->VerticalAlignment(VerticalAlignment::Top);
    list->ItemsSource(Value(std::static_pointer_cast<Platform::Runtime::Object>(source)));
    // Showing the list is enough to trigger the first request; tests find one pending before they
    // pump.
    Show(list);
  }
  void TearDown() override {
    trace.reset();
    UiTest::TearDown();
  }
  void Finish() {
    // A failed ASSERT leaves only this helper, not the calling test, but it does keep FinishLoad
    // from running on an empty queue.
    ASSERT_EQ(source->Pending(), 1u);
    source->FinishLoad();
    dispatcher->RunUntilIdle();
  }

  std::unique_ptr<Lumiva::Testing::TraceCapture> trace;
  std::shared_ptr<PagedSource> source;
  std::shared_ptr<ListView> list;
};

TEST_F(IncrementalLoadingTest, FillsTheViewThenLoadsPageByPageAsItScrolls) {
  // One request at a time, however many layout passes run meanwhile.
  EXPECT_EQ(source->Pending(), 1u);
  dispatcher->RunUntilIdle();
  EXPECT_EQ(source->requests, 1);
  Finish();
  // 10 items (400) fill the view (200) and one view below it: no more for now.
  EXPECT_EQ(list->ItemCount(), 10u);
  EXPECT_EQ(source->Pending(), 0u);

  // An offset far beyond the content takes the view to its end, where less than a further view of
  // items remains.
  list->ScrollHost()->ChangeView(std::nullopt, 1e6, std::nullopt, true);
  dispatcher->RunUntilIdle();
  EXPECT_EQ(source->Pending(), 1u);
  Finish();
  EXPECT_EQ(list->ItemCount(), 20u);
  list->ScrollHost()->ChangeView(std::nullopt, 1e6, std::nullopt, true);
  dispatcher->RunUntilIdle();
  Finish();
  EXPECT_EQ(list->ItemCount(), 25u);
  list->ScrollHost()->ChangeView(std::nullopt, 1e6, std::nullopt, true);
  dispatcher->RunUntilIdle();
  // All 25 entries are out and HasMoreItems is false, so the last scroll asks for nothing and the
  // total stays at three.
  EXPECT_EQ(source->Pending(), 0u);
  EXPECT_EQ(source->requests, 3);
}

TEST_F(IncrementalLoadingTest, AFailedLoadIsTracedAndRetriedAtTheNextScroll) {
  ASSERT_EQ(source->Pending(), 1u);
  source->FailLoad();
  dispatcher->RunUntilIdle();
  // The trace is the process's: work left over from another test may write to it meanwhile.
  std::vector<std::string> lists;
  for (const auto& line : trace->Lines())
    if (line.find("A list could not load") != std::string::npos) lists.push_back(line);
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_NE(lists[0].find("offline"), std::string::npos);
  // A layout pass alone must not retry, or a source that keeps failing would be asked again at
  // every pass.
  list->InvalidateMeasure();
  dispatcher->RunUntilIdle();
  EXPECT_EQ(source->Pending(), 0u);

  // With no items there is nothing to scroll yet; the viewer's next view change asks again.
  list->ScrollHost()->ViewChanged(list->ScrollHost(), ScrollViewerViewChangedEventArgs(false));
  dispatcher->RunUntilIdle();
  EXPECT_EQ(source->Pending(), 1u);
  Finish();
  // The failed load used up no entries, so the retry delivers the full first page.
  EXPECT_EQ(list->ItemCount(), 10u);
}

}  // namespace

namespace {

TEST_F(IncrementalLoadingTest, ASourceSetWhileShownIsAskedForItsFirstPage) {
  // Completes the old source's first page, so the list already holds 10 items when the source is
  // replaced.
  Finish();
  auto next = std::make_shared<PagedSource>();
  list->ItemsSource(Value(std::static_pointer_cast<Platform::Runtime::Object>(next)));
  dispatcher->RunUntilIdle();
  ASSERT_EQ(next->Pending(), 1u);
  next->FinishLoad();
  dispatcher->RunUntilIdle();
  // Ten, not twenty: the old source's entries are gone and only the new first page counts.
  EXPECT_EQ(list->ItemCount(), 10u);
}

TEST_F(IncrementalLoadingTest, ANewSourceIsAskedEvenAfterTheOldOneFailed) {
  // After a failure the list holds back until the next scroll. That restraint belongs to the
  // failed source and must not carry over to its successor.
  source->FailLoad();
  dispatcher->RunUntilIdle();
  auto next = std::make_shared<PagedSource>();
  list->ItemsSource(Value(std::static_pointer_cast<Platform::Runtime::Object>(next)));
  dispatcher->RunUntilIdle();
  EXPECT_EQ(next->Pending(), 1u);
}

}  // namespace
