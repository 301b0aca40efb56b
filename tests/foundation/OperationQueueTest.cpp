/*
 * Checks a queue that starts asynchronous functions according to rules kept for each entry type:
 * how many may run together, what an entry waits for and what it cancels. Most tests add named
 * entries through a script, end or cancel them step by step, and compare its log with the expected
 * order. Admission happens within the calls that add or end an entry or start the queue, while
 * continuations that belong to the test thread need the dispatcher to be pumped. Entries left over
 * are ended at teardown, so no caller keeps waiting.
 */
#include "foundation/operation/OperationQueue.h"

#include <gtest/gtest.h>

#include <thread>

#include "tests/foundation/OperationScript.h"
#include "tests/support/DispatcherTest.h"

using namespace Lumiva::Operation;
using namespace Platform::Threading;
using Lumiva::Testing::OperationScript;

namespace {

using Queue = OperationQueue<int>;
// Entry types. A rule belongs to a type, so entries of one type share their limits.
constexpr int A = 0, B = 1, C = 2, D = 3;
using Types = std::vector<int>;

class OperationQueueTest : public Lumiva::Testing::DispatcherTest {
 protected:
  std::shared_ptr<Queue> queue = std::make_shared<Queue>();
  // Looks `queue` up at each call rather than keeping the first one.
  OperationScript script{[this](int type, CancellationToken token, Queue::Function<int> func) {
    return queue->AddAsync<int>(type, token, std::move(func));
  }};

  void TearDown() override {
    // Runs before the base teardown, because draining still needs the dispatcher.
    Drain(script, *queue);
    DispatcherTest::TearDown();
  }

  // Runs posted continuations; the queue itself needs no pumping on this thread.
  void Pump() { dispatcher->RunUntilIdle(); }

  // Lets every operation end, so that no caller is left waiting.
  void Drain(OperationScript& s, Queue& q) {
    s.EndAll();
    // A paused or stopped queue would hold on to its waiting entries, so it has to be started
    // before all of them can end.
    q.Start();
    Pump();
    EXPECT_TRUE(s.AllEnded());
  }
};

// One scenario: `rules` sets up a new queue, or is null for the default rules, and `steps` then
// drives it. In `log`, "a>" means that a's function started, "a!" that its token was cancelled,
// and "a=" is followed by how it ended.
struct RuleCase {
  const char* name;
  std::function<void(Queue&)> rules;
  std::function<void(OperationScript&, Queue&)> steps;
  const char* log;
};

TEST_F(OperationQueueTest, RulesDecideWhoRunsWaitsAndIsCancelled) {
  const RuleCase cases[] = {
      {"default rules: one at a time across types, in arrival order", nullptr,
       [](auto& s, auto&) {
         // The types differ, yet b waits: by default the limit of 1 counts running entries of all
         // types.
         s.Add("a", A);
         s.Add("b", B);
         s.End("a");
         s.End("b");
       },
       "a> a=ok b> b=ok"},
      {"concurrency 3 counts every type; the fourth waits for an end",
       [](Queue& q) { q.GetRule(A)->Concurrency(3); },
       [](auto& s, auto&) {
         // The first three fill the limit. Ending b leaves two running, so d gets in although a
         // and c go on.
         for (auto name : {"a", "b", "c", "d"}) s.Add(name, A);
         s.End("b");
       },
       "a> b> c> b=ok d>"},
      {"concurrency 0 admits every entry at once", [](Queue& q) { q.GetRule(A)->Concurrency(0); },
       [](auto& s, auto&) {
         for (auto name : {"a", "b", "c"}) s.Add(name, A);
       },
       "a> b> c>"},
      {"Concurrent [A]: only running A entries count",
       [](Queue& q) {
         // Both types count just the running A entries. Two B entries get in because no A runs, a1
         // gets in as the first A, and a2 finds one running and waits.
         q.GetRule(A)->Concurrent(Types{A});
         q.GetRule(B)->Concurrent(Types{A});
       },
       [](auto& s, auto&) {
         s.Add("b1", B);
         s.Add("b2", B);
         s.Add("a1", A);
         s.Add("a2", A);
         s.End("a1");
       },
       "b1> b2> a1> a1=ok a2>"},
      {"Await [C]: a D waits while a C runs",
       [](Queue& q) {
         // The limits are lifted so that Await alone can hold the D back.
         q.GetRule(D)->Await(Types{C});
         q.GetRule(C)->Concurrency(0);
         q.GetRule(D)->Concurrency(0);
       },
       [](auto& s, auto&) {
         s.Add("c", C);
         s.Add("d", D);
         s.End("c");
       },
       "c> c=ok d>"},
      {"Await [C]: a D waits while a C waits ahead of it",
       [](Queue& q) {
         // The C waits for A, and the D names only C. While a runs, c is waiting and not running,
         // and that is enough to keep d out.
         for (int type : {A, C, D}) q.GetRule(type)->Concurrency(0);
         q.GetRule(C)->Await(Types{A});
         q.GetRule(D)->Await(Types{C});
       },
       [](auto& s, auto&) {
         s.Add("a", A);
         s.Add("c", C);
         s.Add("d", D);
         s.End("a");
         s.End("c");
       },
       "a> a=ok c> c=ok d>"},
      {"Await [C]: a C that arrived later does not hold a D back",
       [](Queue& q) {
         q.GetRule(C)->Concurrency(0);
         q.GetRule(D)->Concurrency(0);
         q.GetRule(D)->Await(Types{C});
       },
       [](auto& s, Queue& q) {
         // Pausing first puts both entries in the queue before any is admitted, so Start judges d
         // with a C behind it.
         q.PauseAsync(false);
         s.Add("d", D);
         s.Add("c", C);
         q.Start();
       },
       "d> c>"},
      {"CancelWaiting cancels only entries ahead; the cancelled one runs with its token cancelled",
       [](Queue& q) {
         q.GetRule(A)->CancelWaiting(Types{A});
         q.GetRule(A)->AwaiteCancellation(false);
       },
       [](auto& s, auto&) {
         // a1 is already running and is spared; a2 waits ahead of a3 and is cancelled. The log
         // shows "a2!" after "a2>" because its function first sees the token when it starts.
         s.Add("a1", A);
         s.Add("a2", A);
         s.Add("a3", A);
         s.End("a1");
       },
       "a1> a1=ok a2> a2! a2=cancel a3>"},
      {"CancelRuning with AwaiteCancellation: refused in the cancelling pass, admitted after the end",
       [](Queue& q) {
         // AwaiteCancellation is on by default, and there is no limit, so the wait for the
         // cancelled entry is what keeps d2 out.
         q.GetRule(D)->CancelRuning(Types{D});
         q.GetRule(D)->Concurrency(0);
       },
       [](auto& s, auto&) {
         s.Add("d1", D, /*ignoresToken=*/true);
         s.Add("d2", D);
         s.End("d1");
       },
       "d1> d1! d1=ok d2>"},
      {"CancelRuning: an old entry that gives up at once lets the new one in at once",
       [](Queue& q) { q.GetRule(D)->CancelRuning(Types{D}); },
       [](auto& s, auto&) {
         // d1 obeys its token and ends while d2 is being added, so d2 starts without an End step.
         s.Add("d1", D);
         s.Add("d2", D);
       },
       "d1> d1! d1=cancel d2>"},
      {"CancelRuning without awaiting: the cancelled entry still counts against concurrency 1",
       [](Queue& q) {
         q.GetRule(D)->CancelRuning(Types{D});
         q.GetRule(D)->AwaiteCancellation(false);
       },
       [](auto& s, auto&) {
         // d1 ignores its token and goes on running, so it still fills the single place until it
         // ends.
         s.Add("d1", D, true);
         s.Add("d2", D);
         s.End("d1");
       },
       "d1> d1! d1=ok d2>"},
      {"CancelRuning without awaiting and without a limit: admitted in the same pass",
       [](Queue& q) {
         q.GetRule(D)->CancelRuning(Types{D});
         q.GetRule(D)->AwaiteCancellation(false);
         q.GetRule(D)->Concurrency(0);
       },
       [](auto& s, auto&) {
         // With neither a limit nor a wait, d2 starts beside d1, which is still running when the
         // log is compared.
         s.Add("d1", D, true);
         s.Add("d2", D);
       },
       "d1> d1! d2>"},
      {"a waiting entry keeps its place when its caller cancels; it runs with the cancelled token", nullptr,
       [](auto& s, auto&) {
         // The caller's cancel logs nothing by itself: a2 stays queued until a1 ends, then starts
         // and gives up at once.
         s.Add("a1", A);
         s.Add("a2", A);
         s.CancelCaller("a2");
         s.End("a1");
       },
       "a1> a1=ok a2> a2! a2=cancel"},
      {"fast cancellation: a caller's cancel still waits for admission, which then skips the function",
       [](Queue& q) { q.GetRule(A)->FastCancellation(true); },
       [](auto& s, auto&) {
         // The same steps as in the case before, but "a2>" is missing from the log, since the
         // function is not called at all.
         s.Add("a1", A);
         s.Add("a2", A);
         s.CancelCaller("a2");
         s.End("a1");
       },
       "a1> a1=ok a2=cancel"},
      {"terminate: running tokens cancelled, fast waiting entries end at once, others wait for Start",
       [](Queue& q) { q.GetRule(B)->FastCancellation(true); },
       [](auto& s, Queue& q) {
         // a1 ignores its token and outlives the termination. b1 ends at once under its fast rule,
         // while a2 keeps its place until Start and then runs with a cancelled token.
         s.Add("a1", A, true);
         s.Add("a2", A);
         s.Add("b1", B);
         q.TerminateAsync();
         s.End("a1");
         q.Start();
       },
       "a1> a1! b1=cancel a1=ok a2> a2! a2=cancel"},
      {"pause with cancellation cancels the running entries and admits nothing until Start", nullptr,
       [](auto& s, Queue& q) {
         // a1 gives up at once, but its free place stays empty while the queue is paused. a2 then
         // starts with an intact token, as pausing cancels running entries only.
         s.Add("a1", A);
         s.Add("a2", A);
         q.PauseAsync(true);
         q.Start();
       },
       "a1> a1! a1=cancel a2>"},
      {"a failure ends the entry faulted and the queue goes on", nullptr,
       [](auto& s, auto&) {
         s.Add("a1", A);
         s.Add("a2", A);
         s.Fail("a1");
       },
       "a1> a1=fault a2>"},
      {"a function that throws faults or cancels its entry", nullptr,
       [](auto& s, auto&) {
         // The kind of exception decides the outcome: an ordinary one faults the entry,
         // OperationCanceledException cancels it. Both free the place for the next entry.
         s.AddThrowing("x", A, std::make_exception_ptr(std::logic_error("x")));
         s.AddThrowing("y", A, std::make_exception_ptr(OperationCanceledException()));
         s.Add("z", A);
       },
       "x> x=fault y> y=cancel z>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with a new queue, so no rule or entry carries over from the one before.
    queue = std::make_shared<Queue>();
    OperationScript s([this](int type, CancellationToken token, Queue::Function<int> func) {
      return queue->AddAsync<int>(type, token, std::move(func));
    });
    if (c.rules) c.rules(*queue);
    c.steps(s, *queue);
    Pump();
    EXPECT_EQ(s.Log(), c.log);
    // Comes after the comparison, because ending the remaining entries adds to the log.
    Drain(s, *queue);
  }
}

TEST_F(OperationQueueTest, StatusFollowsFlagsAndRunningEntries) {
  EXPECT_EQ(queue->Status(), OperationQueueStatus::Waiting);
  script.Add("a", A);
  EXPECT_EQ(queue->Status(), OperationQueueStatus::Runing);
  queue->PauseAsync(false);
  EXPECT_EQ(queue->Status(), OperationQueueStatus::Paused) << "paused wins over running";
  // Arrives while the queue is paused and stays queued even when a ends, which leaves one entry
  // waiting and none running.
  script.Add("b", A);
  script.End("a");
  EXPECT_TRUE(queue->IsPaused());
  queue->IsPaused(false);
  EXPECT_EQ(queue->Status(), OperationQueueStatus::Waiting) << "a waiting entry alone is not running";
  EXPECT_EQ(queue->WaitingOperations().size(), 1u);
  // Cancels the token of b but does not end b, since its rule has no fast cancellation.
  queue->TerminateAsync();
  EXPECT_EQ(queue->Status(), OperationQueueStatus::Stopped);
  EXPECT_TRUE(queue->IsPaused()) << "stopping pauses";
  queue->IsStoped(false);
  EXPECT_FALSE(queue->IsPaused()) << "un-stopping un-pauses";
  EXPECT_EQ(queue->Status(), OperationQueueStatus::Waiting);
  Pump();
  EXPECT_EQ(script.Log(), "a> a=ok") << "setting a flag admits nothing";
  queue->Start();
  EXPECT_EQ(script.Log(), "a> a=ok b> b! b=cancel") << "terminate had cancelled the waiting token";
}

TEST_F(OperationQueueTest, PauseWaitsForRunningEntriesOnlyTheFirstTime) {
  script.Add("a", A);
  auto first = queue->PauseAsync(false);
  // The queue is already paused, so this call returns a completed task although a is still
  // running.
  auto second = queue->PauseAsync(false);
  EXPECT_FALSE(first.IsCompleted());
  EXPECT_TRUE(second.IsCompletedSuccessfully());
  script.End("a");
  EXPECT_TRUE(first.IsCompletedSuccessfully());
  EXPECT_TRUE(queue->PauseAsync(false).IsCompletedSuccessfully()) << "nothing running: complete at once";
}

TEST_F(OperationQueueTest, TerminateWaitsForAFunctionThatIgnoresItsToken) {
  // Its token is cancelled by the termination, but the function runs on until the script ends it.
  script.Add("a", A, /*ignoresToken=*/true);
  auto terminated = queue->TerminateAsync();
  Pump();
  EXPECT_FALSE(terminated.IsCompleted());
  script.End("a", 7);
  EXPECT_TRUE(terminated.IsCompletedSuccessfully());
  EXPECT_EQ(Await(script.TaskOf("a")), 7) << "a function that ignores its token delivers its result";
}

TEST_F(OperationQueueTest, TerminateDropsRunningFailuresButStopsAtAWaitingOne) {
  // Failing token callbacks stand in for any failure while an entry is cancelled.
  script.Add("r1", A);
  // Raised after r1 has started, so r2 joins it and w1 and w2 are left waiting.
  queue->GetRule(A)->Concurrency(2);
  script.Add("r2", A);
  script.Add("w1", A);
  script.Add("w2", A);
  script.TokenOf("r1").Register([] { throw std::runtime_error("r1"); });
  // Keeps hold of the waiting entries, so that their cancellation sources can be examined after
  // the termination.
  auto waiting = queue->WaitingOperations();
  ASSERT_EQ(waiting.size(), 2u);
  waiting[0]->CancellationSource()->Token().Register([] { throw std::runtime_error("w1"); });

  // The failure is thrown by the call itself, not delivered through the returned task.
  EXPECT_THROW(queue->TerminateAsync(), Platform::Runtime::AggregateException);
  EXPECT_TRUE(script.TokenOf("r2").IsCancellationRequested()) << "running: one failure does not stop the loop";
  EXPECT_TRUE(waiting[0]->CancellationSource()->IsCancellationRequested());
  EXPECT_FALSE(waiting[1]->CancellationSource()->IsCancellationRequested())
      << "waiting: the first failure ends the loop";
  EXPECT_EQ(queue->Status(), OperationQueueStatus::Stopped);
}

TEST_F(OperationQueueTest, AddWithoutFunctionOrWithCancelledTokenQueuesNothing) {
  // Fills the single place, so anything wrongly queued below would show up as waiting.
  script.Add("a", A);
  CancellationTokenSource cancelled;
  cancelled.Cancel();
  auto noFunction = queue->AddAsync<int>(A, {}, nullptr);
  auto noAction = queue->AddAsync(A, {}, Queue::Function<void>());
  auto refused = queue->AddAsync<int>(A, cancelled.Token(), [](CancellationToken) { return Task<>::FromResult(1); });
  // Without a function the task still completes, with the default value of its result type.
  EXPECT_EQ(noFunction.Result(), 0);
  EXPECT_TRUE(noAction.IsCompletedSuccessfully());
  EXPECT_TRUE(refused.IsCanceled());
  EXPECT_EQ(queue->WaitingOperations().size(), 0u);
  EXPECT_EQ(queue->RuningOperations().size(), 1u);
  EXPECT_EQ(queue->OperationRules()->Count(), 1u) << "no rule looked up for them either";
}

TEST_F(OperationQueueTest, ResultsReachTheCallerUnchanged) {
  auto value = std::make_shared<std::string>("value");
  auto shared = queue->AddAsync<std::shared_ptr<std::string>>(
      A, {}, [value](CancellationToken) { return Task<>::FromResult(value); });
  EXPECT_EQ(Await(shared), value) << "the same object, not a copy";

  int calls = 0;
  auto untyped = queue->AddAsync(A, {}, [&calls](CancellationToken) {
    ++calls;
    return Task<>::CompletedTask();
  });
  Await(untyped);
  EXPECT_EQ(calls, 1);

  auto error = std::make_exception_ptr(std::invalid_argument("bad"));
  auto faulted = queue->AddAsync<int>(A, {}, [error](CancellationToken) {
    return Task<>::FromException<int>(error);
  });
  // Exception pointers compare equal when they refer to the same exception object, so a copy would
  // not pass.
  EXPECT_EQ(faulted.Exception(), error) << "the same exception object";
}

TEST_F(OperationQueueTest, TheCallerLearnsTheOutcomeBeforeTheEntryLeavesTheRunningSet) {
  script.Add("a", A);
  script.Add("b", A);
  std::string seen;
  // The handler runs within End and catches the queue in between: a still counts as running, and b
  // has not been admitted yet.
  script.TaskOf("a").OnCompleted([&] {
    seen = std::to_string(queue->RuningOperations().size()) + " running, " +
           std::to_string(queue->WaitingOperations().size()) + " waiting";
  });
  script.End("a");
  EXPECT_EQ(seen, "1 running, 1 waiting");
  EXPECT_EQ(script.Log(), "a> a=ok b>");
}

TEST_F(OperationQueueTest, AnEndedEntryNoLongerFollowsItsCallersToken) {
  CancellationTokenSource longLived;
  CancellationToken seen;
  auto done = queue->AddAsync<int>(A, longLived.Token(), [&seen](CancellationToken token) {
    // Copies out the token that the entry handed to its function, to see afterwards whether the
    // caller's token still reaches it.
    seen = token;
    return Task<>::FromResult(1);
  });
  EXPECT_EQ(Await(done), 1);
  longLived.Cancel();
  EXPECT_FALSE(seen.IsCancellationRequested());
}

TEST_F(OperationQueueTest, QueuesGivenOneRuleTableShareTheirRules) {
  auto rules = std::make_shared<Queue::RuleTable>();
  // The second argument is the paused flag: false here, true for the other queue. The flags belong
  // to each queue, while the rules are shared.
  auto first = std::make_shared<Queue>(rules, false, false);
  auto second = std::make_shared<Queue>(rules, true, false);
  first->GetRule(C)->Concurrency(5);
  EXPECT_EQ(second->GetRule(C)->Concurrency(), 5);
  EXPECT_EQ(second->GetRule(C), first->GetRule(C));
  EXPECT_EQ(second->Status(), OperationQueueStatus::Paused);
  // A rule as it stands before anything is set: one entry at a time, waiting for what it cancels,
  // with no type lists.
  auto fresh = Queue::Rule();
  EXPECT_EQ(fresh.Concurrency(), 1);
  EXPECT_TRUE(fresh.AwaiteCancellation());
  EXPECT_FALSE(fresh.FastCancellation());
  EXPECT_FALSE(fresh.Await() || fresh.Concurrent() || fresh.CancelRuning() || fresh.CancelWaiting());
}

// Functions run where they are admitted; what follows their task resumes where they were called.
TEST_F(OperationQueueTest, AdmissionRunsFunctionsOnTheAdmittingThread) {
  // The test completes these itself and so chooses the thread on which each function's task ends.
  TaskCompletionSource<int> first;
  TaskCompletionSource<int> second;
  std::thread::id firstThread, secondThread;
  Task<int> firstTask;
  // The queue is empty, so the function is called on this thread, within AddAsync. The join makes
  // sure that `firstTask` is set before it is used.
  std::thread adder([&] {
    firstTask = queue->AddAsync<int>(A, {}, [&](CancellationToken) {
      firstThread = std::this_thread::get_id();
      return first.GetTask();
    });
  });
  adder.join();
  // The first entry is still running, so this one is just queued; its function is called later by
  // whichever thread admits it.
  auto secondTask = queue->AddAsync<int>(A, {}, [&](CancellationToken) {
    secondThread = std::this_thread::get_id();
    return second.GetTask();
  });

  std::thread::id ender;
  std::thread ending([&] {
    ender = std::this_thread::get_id();
    // The first function was called on a thread without a dispatcher, so its end is handled right
    // here, and the pass that follows admits the second entry.
    first.SetResult(1);
  });
  ending.join();
  EXPECT_EQ(secondThread, ender) << "admitted by the pass on the thread where the first one ended";
  EXPECT_NE(firstThread, std::this_thread::get_id());

  // Called on a context-free thread: its end is handled inline wherever it completes.
  std::thread finishing([&] { second.SetResult(2); });
  finishing.join();
  EXPECT_EQ(queue->Status(), OperationQueueStatus::Waiting);
  EXPECT_EQ(Await(secondTask), 2);
  EXPECT_EQ(Await(firstTask), 1);
}

TEST_F(OperationQueueTest, AFunctionCalledOnTheUiThreadIsFinishedThere) {
  TaskCompletionSource<int> result;
  // The queue is empty, so the function is called here, on the test thread, and its end belongs to
  // that thread's dispatcher.
  auto task = queue->AddAsync<int>(A, {}, [&](CancellationToken) { return result.GetTask(); });
  // Completing from another thread merely posts the end, so the entry still counts as running
  // after the join, until the dispatcher is pumped.
  std::thread completing([&] { result.SetResult(3); });
  completing.join();
  EXPECT_EQ(queue->Status(), OperationQueueStatus::Runing) << "the end waits for the UI thread";
  Pump();
  EXPECT_EQ(queue->Status(), OperationQueueStatus::Waiting);
  EXPECT_EQ(task.Result(), 3);
}

}  // namespace
