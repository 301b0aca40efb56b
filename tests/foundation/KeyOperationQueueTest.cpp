/*
 * Checks a set of operation queues kept by key: entries of one key run in order, different keys
 * run side by side, and idle queues are reused for new keys. The fixture's Add sends named
 * operations through an OperationScript into the current queue set, and the tests end them by name
 * and compare the script's log or the dictionary of queues. In the log, "x1>" is a start and
 * "x1=ok" an end, so its order shows what was held back. Pausing, terminating and starting act on
 * the whole set, and also decide the state of queues created later.
 */
#include "foundation/operation/KeyOperationQueue.h"

#include <gtest/gtest.h>

#include "tests/foundation/OperationScript.h"
#include "tests/support/DispatcherTest.h"

using namespace Lumiva::Operation;
using namespace Platform::Threading;
using Lumiva::Testing::OperationScript;

namespace {

using Keyed = KeyOperationQueue<std::string, int>;
using Queue = Keyed::Queue;
constexpr int A = 0;

class KeyOperationQueueTest : public Lumiva::Testing::DispatcherTest {
 protected:
  // Ends what still runs and starts queues that a test left paused or stopped, so that nothing is
  // held back when AllEnded is checked. The base class comes last because the dispatcher is used
  // until then.
  void TearDown() override {
    script.EndAll();
    keyed->Start();
    dispatcher->RunUntilIdle();
    EXPECT_TRUE(script.AllEnded());
    DispatcherTest::TearDown();
  }

  // Queues operation `name` on `key`.
  void Add(const std::string& key, const std::string& name) {
    // The script's callback is given no key, so the key goes through this member and must be set
    // before script.Add.
    key_ = key;
    script.Add(name, A);
  }

  // Gives the keys in the dictionary's own order. Tests compare the whole list, so the position of
  // a key is part of what they check.
  std::vector<std::string> Keys() const {
    std::vector<std::string> keys;
    for (const auto& [key, queue] : keyed->OperationQueueDictionary()) keys.push_back(key);
    return keys;
  }
  std::shared_ptr<Queue> QueueOf(const std::string& key) const {
    for (const auto& [each, queue] : keyed->OperationQueueDictionary())
      if (each == key) return queue;
    return nullptr;
  }

  std::shared_ptr<Keyed> keyed = std::make_shared<Keyed>();
  std::string key_;
  // The callback reads keyed at the time of the call, so a test may replace the queue set and go
  // on using the same script.
  OperationScript script{[this](int type, CancellationToken token, Queue::Function<int> func) {
    return keyed->AddAsync<int>(key_, type, token, std::move(func));
  }};
};

TEST_F(KeyOperationQueueTest, OneKeyRunsInOrderWhileKeysRunSideBySide) {
  Add("x", "x1");
  Add("x", "x2");
  Add("y", "y1");
  script.End("x1");
  script.End("y1");
  // x2 waits for x1 to end, while y1 starts at once although x1 is still running.
  EXPECT_EQ(script.Log(), "x1> y1> x1=ok x2> y1=ok");
}

TEST_F(KeyOperationQueueTest, AKeyThatComesBackWhileItsQueueIsKeptGetsItAgain) {
  Add("k", "k1");
  auto queue = QueueOf("k");
  script.End("k1");
  EXPECT_EQ(queue->Status(), OperationQueueStatus::Waiting);
  Add("k", "k2");
  EXPECT_EQ(QueueOf("k"), queue);
  EXPECT_EQ(keyed->OperationQueueDictionary().size(), 1u);
}

// The new key takes the place of the first idle one, and then idle queues beyond ten are dropped
// from the end. With 12 idle, "new" replaces k0, k1 to k11 remain, and k11 goes. With 11, exactly
// ten remain and none goes.
TEST_F(KeyOperationQueueTest, ANewKeyTakesOverTheFirstIdleQueueAndTrimsTheIdleOnesToTen) {
  struct Case {
    int idle;
    std::vector<std::string> keysAfter;
  };
  const Case cases[] = {
      {12, {"new", "k1", "k2", "k3", "k4", "k5", "k6", "k7", "k8", "k9", "k10"}},
      {11, {"new", "k1", "k2", "k3", "k4", "k5", "k6", "k7", "k8", "k9", "k10"}},
      {2, {"new", "k1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.idle);
    keyed = std::make_shared<Keyed>();
    // Busy at once, so that each key gets a queue of its own; then all idle.
    for (int i = 0; i < c.idle; ++i) Add("k" + std::to_string(i), "op" + std::to_string(i));
    auto first = QueueOf("k0");
    script.EndAll();
    // Ending operations removes no queue; trimming waits until a new key arrives.
    ASSERT_EQ(keyed->OperationQueueDictionary().size(), static_cast<std::size_t>(c.idle));

    Add("new", "fresh" + std::to_string(c.idle));
    EXPECT_EQ(Keys(), c.keysAfter);
    // The queue object is the one that served k0, now found under another key.
    EXPECT_EQ(QueueOf("new"), first);
    EXPECT_EQ(QueueOf("new")->OperationRules(), keyed->OperationRules()) << "it keeps the shared rules";
    script.EndAll();
  }
}

// The paused and stopped queues have nothing running, just like idle ones, so only their status
// keeps them from being taken over. The new key gets a fourth queue at the end.
TEST_F(KeyOperationQueueTest, BusyPausedOrStoppedQueuesAreNeverTakenOver) {
  Add("busy", "b1");
  Add("paused", "p1");
  Add("stopped", "s1");
  script.End("p1");
  script.End("s1");
  QueueOf("paused")->PauseAsync(false);
  QueueOf("stopped")->TerminateAsync();

  Add("new", "n1");
  EXPECT_EQ(Keys(), (std::vector<std::string>{"busy", "paused", "stopped", "new"}));
  EXPECT_EQ(script.Log(), "b1> p1> s1> p1=ok s1=ok n1>");
}

TEST_F(KeyOperationQueueTest, QueuesCreatedWhilePausedStartPausedUntilStart) {
  Add("old", "o1");
  // With false, the running o1 may finish normally, and the returned task completes once it has.
  // Until then o2 and n1 are only held.
  auto paused = keyed->PauseAsync(false);
  Add("old", "o2");
  Add("new", "n1");
  EXPECT_EQ(QueueOf("new")->Status(), OperationQueueStatus::Paused);
  script.End("o1");
  EXPECT_TRUE(paused.IsCompletedSuccessfully());
  EXPECT_EQ(script.Log(), "o1> o1=ok");

  keyed->Start();
  EXPECT_EQ(script.Log(), "o1> o1=ok o2> n1>");
}

TEST_F(KeyOperationQueueTest, QueuesCreatedAfterTerminationHoldTheirEntriesBackUntilStart) {
  Add("old", "o1");
  keyed->TerminateAsync();
  Add("new", "n1");
  EXPECT_EQ(QueueOf("new")->Status(), OperationQueueStatus::Stopped);
  // Unlike the pause above, terminating cancels the running operation, and the log shows it ending
  // as cancelled.
  EXPECT_EQ(script.Log(), "o1> o1! o1=cancel");
  keyed->Start();
  EXPECT_EQ(script.Log(), "o1> o1! o1=cancel n1>");
}

// The order is running, paused, stopped, waiting. Each two-queue case sets one state against the
// next lower one, and a set without queues counts as waiting.
TEST_F(KeyOperationQueueTest, StatusIsTheBusiestStateOfItsQueues) {
  struct Case {
    std::vector<std::string> states;  // one queue per entry
    OperationQueueStatus expected;
  };
  const Case cases[] = {
      {{}, OperationQueueStatus::Waiting},
      {{"idle"}, OperationQueueStatus::Waiting},
      {{"running", "paused"}, OperationQueueStatus::Runing},
      {{"paused", "stopped"}, OperationQueueStatus::Paused},
      {{"stopped", "idle"}, OperationQueueStatus::Stopped},
  };
  for (const auto& c : cases) {
    keyed = std::make_shared<Keyed>();
    // Adds the operations first and ends them in a second loop. If one were idle already, the next
    // new key would take over its queue and there would be too few queues.
    for (const auto& state : c.states) Add(state, state + std::to_string(c.states.size()));
    for (const auto& state : c.states) {
      if (state != "running") script.End(state + std::to_string(c.states.size()));
      if (state == "paused") QueueOf(state)->PauseAsync(false);
      if (state == "stopped") QueueOf(state)->TerminateAsync();
    }
    EXPECT_EQ(keyed->Status(), c.expected) << ::testing::PrintToString(c.states);
    script.EndAll();
    keyed->Start();
  }
}

// The limit is raised to 2 while x1 runs and x2 waits. Adding x3 starts it in the free place,
// ahead of x2, and x2 follows when x1 ends.
TEST_F(KeyOperationQueueTest, ARuleChangedLaterHoldsForExistingQueues) {
  Add("x", "x1");
  Add("x", "x2");
  keyed->GetRule(A)->Concurrency(2);
  Add("x", "x3");
  EXPECT_EQ(script.Log(), "x1> x3>") << "x2 is tried again only when something ends";
  script.End("x1");
  EXPECT_EQ(script.Log(), "x1> x3> x1=ok x2>");
}

TEST_F(KeyOperationQueueTest, NoFunctionCompletesAtOnceAndANullKeyIsRefused) {
  EXPECT_TRUE(keyed->AddAsync("k", A, {}, Queue::Function<void>()).IsCompletedSuccessfully());
  EXPECT_EQ(keyed->AddAsync<int>("k", A, {}, nullptr).Result(), 0);
  EXPECT_TRUE(keyed->OperationQueueDictionary().empty());
  // A null key throws straight out of AddAsync instead of faulting the task. A real function is
  // passed, so the shortcut for a missing one plays no part.
  EXPECT_THROW(keyed->AddAsync<int>(std::nullopt, A, {}, [](CancellationToken) { return Task<>::FromResult(1); }),
               Platform::Runtime::ArgumentNullException);
}

}  // namespace
