/*
 * Checks cancellation sources, their tokens and the callbacks registered on them. Cancelling a
 * source marks its token and runs the callbacks inside the call, so the tests can look at the
 * results on the next line. Linked sources pass cancellation from parent to child only. Timed
 * cancellation runs on the fixture's clock, which moves only when a test advances it, so exact
 * milliseconds can be checked without waiting.
 */
#include "platform/threading/CancellationToken.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/support/DispatcherTest.h"

using namespace Platform::Threading;
using Platform::Runtime::AggregateException;
using Platform::Runtime::ObjectDisposedException;

class CancellationTest : public Lumiva::Testing::DispatcherTest {};

TEST_F(CancellationTest, CallbacksRunNewestFirstAndFailuresAreGatheredAfterAllRan) {
  CancellationTokenSource source;
  std::vector<int> order;
  source.Token().Register([&] { order.push_back(1); });
  source.Token().Register([&] { throw std::runtime_error("one"); });
  source.Token().Register([&] { order.push_back(3); });
  try {
    // Runs 3, then the one that throws, then 1. The failure is held back until the last callback
    // has run and then arrives wrapped in an AggregateException.
    source.Cancel();
    FAIL() << "the failure must reach the canceller";
  } catch (const AggregateException& e) {
    EXPECT_EQ(e.InnerExceptions().size(), 1u);
  }
  EXPECT_EQ(order, (std::vector<int>{3, 1}));
  EXPECT_TRUE(source.Token().IsCancellationRequested());
  EXPECT_NO_THROW(source.Cancel()) << "a second cancel does nothing";
}

TEST_F(CancellationTest, RegisterOnACancelledTokenRunsAtOnce) {
  CancellationTokenSource source;
  source.Cancel();
  bool ran = false;
  // The source will not cancel again, so a late callback must run inside this call or it would be
  // lost.
  source.Token().Register([&] { ran = true; });
  EXPECT_TRUE(ran);
  EXPECT_THROW(source.Token().ThrowIfCancellationRequested(), OperationCanceledException);
}

TEST_F(CancellationTest, DisposedRegistrationsAreNotCalled) {
  CancellationTokenSource source;
  bool ran = false;
  auto registration = source.Token().Register([&] { ran = true; });
  registration.Dispose();
  source.Cancel();
  EXPECT_FALSE(ran);
}

TEST_F(CancellationTest, TheNoneTokenNeverCancels) {
  CancellationToken none = CancellationToken::None();
  EXPECT_FALSE(none.CanBeCanceled());
  EXPECT_FALSE(none.IsCancellationRequested());
  bool ran = false;
  // Registering is allowed, so callers need no special case for a token that cannot cancel; the
  // callback is just not run.
  none.Register([&] { ran = true; });
  EXPECT_FALSE(ran);
}

TEST_F(CancellationTest, LinkedSourcesFollowEveryParent) {
  CancellationTokenSource a, b;
  auto linked = CancellationTokenSource::CreateLinkedTokenSource(a.Token(), b.Token());
  EXPECT_FALSE(linked.IsCancellationRequested());
  b.Cancel();
  EXPECT_TRUE(linked.IsCancellationRequested());
  EXPECT_FALSE(a.IsCancellationRequested()) << "cancellation never flows up";

  // The link is made after "b" was cancelled, so there is no later event to wait for and the state
  // must be taken over at creation. A none token is accepted as a parent.
  auto late = CancellationTokenSource::CreateLinkedTokenSource(b.Token(), CancellationToken::None());
  EXPECT_TRUE(late.IsCancellationRequested()) << "a cancelled parent cancels at creation";

  CancellationTokenSource parent;
  auto unlinked = CancellationTokenSource::CreateLinkedTokenSource({parent.Token()});
  unlinked.Dispose();
  parent.Cancel();
  EXPECT_FALSE(unlinked.IsCancellationRequested()) << "disposing releases the link";
}

TEST_F(CancellationTest, CancelAfterRunsOnTheClock) {
  CancellationTokenSource source;
  source.CancelAfter(std::chrono::milliseconds(50));
  // At 79 the first delay of 50 has long passed, so a source still uncancelled shows that it was
  // dropped, not merely joined by a second timer.
  source.CancelAfter(std::chrono::milliseconds(80));  // replaces the first
  dispatcher->AdvanceTime(std::chrono::milliseconds(79));
  EXPECT_FALSE(source.IsCancellationRequested());
  dispatcher->AdvanceTime(std::chrono::milliseconds(1));
  EXPECT_TRUE(source.IsCancellationRequested());
  // Neither the replaced delay nor the one that fired is left on the clock.
  EXPECT_EQ(clock->PendingCount(), 0u);

  CancellationTokenSource timed(std::chrono::milliseconds(10));
  // The delay counts from construction: the clock stands at 80, so this one is due at 90.
  dispatcher->AdvanceTime(std::chrono::milliseconds(10));
  EXPECT_TRUE(timed.IsCancellationRequested());
}

TEST_F(CancellationTest, ADisposedSourceRefusesToCancel) {
  CancellationTokenSource source;
  source.CancelAfter(std::chrono::milliseconds(5));
  source.Dispose();
  // Disposing takes the pending delay off the clock, so it cannot fire later on a source that
  // refuses to cancel.
  EXPECT_EQ(clock->PendingCount(), 0u);
  EXPECT_THROW(source.Cancel(), ObjectDisposedException);
}
