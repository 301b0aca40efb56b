/*
 * Checks how a container that runs one operation per key reports the end of that operation to
 * three parties: the caller that started it, the observers that asked for the key's task, and the
 * function doing the work. A typical test starts an operation, takes its observer task or status
 * while it runs, ends it by hand through a TaskCompletionSource or a cancellation, and compares
 * what each party sees. Observers have to be taken before the end, because the key is freed then
 * and a later lookup gives a task that is already complete.
 */
#include "foundation/operation/KeyOperationContainer.h"

#include <gtest/gtest.h>

#include "tests/support/DispatcherTest.h"

using namespace Lumiva::Operation;
using namespace Platform::Threading;

namespace {

// Adds a field to the plain status, so the tests can tell that the container hands out the owner's
// own type.
struct DownloadStatus : OperationInfo {
  int progress = 0;
};
using Container = KeyOperationContainer<std::string, DownloadStatus>;

class KeyOperationContainerTest : public Lumiva::Testing::DispatcherTest {
 protected:
  std::shared_ptr<Container> container = std::make_shared<Container>();

  // An operation the test ends by hand; it records the token it was given.
  struct Pending {
    // Each call of the function returns this one source's task, so setting it once ends the work.
    TaskCompletionSource<int> finish;
    CancellationToken token;
    int calls = 0;
    // The lambda holds a bare this, so the Pending must stay alive and in place as long as the
    // container may call the function.
    Container::Function<int> Function() {
      return [this](CancellationToken given) {
        ++calls;
        token = given;
        return finish.GetTask();
      };
    }
  };
};

// Throws leaves the function by exception before it has returned a task, while Faults returns a
// task that fails later. The container has to turn both into the same outcome for the caller.
enum class Outcome { Result, Throws, Cancels, Faults };

// Runs each outcome through both forms of StartOperationAsync. With a token, a failed or cancelled
// operation still completes for the caller and gives the default value; without one, the caller's
// task fails or is cancelled like the work itself.
TEST_F(KeyOperationContainerTest, FailuresReachObserversAndOnlyTheFormWithoutTokenPassesThemOn) {
  struct Case {
    Outcome outcome;
    TaskStatus observer;
    TaskStatus withToken;     // what the caller of the form with a token sees
    TaskStatus withoutToken;  // and of the form without one
  };
  const Case cases[] = {
      {Outcome::Result, TaskStatus::RanToCompletion, TaskStatus::RanToCompletion, TaskStatus::RanToCompletion},
      {Outcome::Throws, TaskStatus::Faulted, TaskStatus::RanToCompletion, TaskStatus::Faulted},
      {Outcome::Cancels, TaskStatus::Canceled, TaskStatus::RanToCompletion, TaskStatus::Canceled},
      {Outcome::Faults, TaskStatus::Faulted, TaskStatus::RanToCompletion, TaskStatus::Faulted},
  };
  for (const auto& c : cases) {
    for (bool withToken : {true, false}) {
      SCOPED_TRACE(::testing::Message() << static_cast<int>(c.outcome) << (withToken ? " with token" : " without"));
      // One exception pointer serves the whole round, so comparing pointers below shows that the
      // same exception object was passed on and not a copy or a wrapper.
      auto error = std::make_exception_ptr(std::runtime_error("broken"));
      TaskCompletionSource<int> finish;
      // The Throws case never reaches finish: it fails inside StartOperationAsync, which must
      // catch the exception and still return a task.
      auto run = [&]() -> Task<int> {
        if (c.outcome == Outcome::Throws) std::rethrow_exception(error);
        return finish.GetTask();
      };
      auto caller = withToken ? container->StartOperationAsync<int>("k", {}, [&](CancellationToken) { return run(); })
                              : container->StartOperationAsync<int>("k", Container::FunctionWithoutToken<int>(run));
      // In the Throws case the operation has ended before this line, so this is the completed task
      // that a key without an operation gives. That is why the check below asks only whether it is
      // completed.
      auto observer = container->GetOperationTask("k");
      if (c.outcome == Outcome::Result) finish.SetResult(5);
      if (c.outcome == Outcome::Cancels) finish.SetCanceled();
      if (c.outcome == Outcome::Faults) finish.SetException(error);
      // Lets work queued on the dispatcher run before the statuses are read.
      dispatcher->RunUntilIdle();

      ASSERT_TRUE(caller.IsCompleted());
      EXPECT_EQ(caller.Status(), withToken ? c.withToken : c.withoutToken);
      if (c.outcome == Outcome::Throws) {
        EXPECT_TRUE(observer.IsCompleted()) << "a function that throws at once ends before it can be observed";
      } else {
        EXPECT_EQ(observer.Status(), c.observer);
      }
      if (observer.IsFaulted()) {
        EXPECT_EQ(observer.Exception(), error);
      }
      if (caller.IsFaulted()) {
        EXPECT_EQ(caller.Exception(), error);
      }
      // The form without a token gets here only with the result 5. The form with one gets here in
      // each case, with 5 or with the int default 0.
      if (caller.IsCompletedSuccessfully()) {
        EXPECT_EQ(caller.Result(), c.outcome == Outcome::Result ? 5 : 0) << "failures give the default";
      }
      if (c.outcome == Outcome::Result) {
        // Observers get the result as std::any, because operations under different keys may have
        // different result types. The cast must name the exact type the operation was started
        // with.
        EXPECT_EQ(std::any_cast<int>(observer.Result()), 5);
      }
      EXPECT_EQ(container->GetOperationInfo("k"), nullptr) << "the key is free again";
    }
  }
}

TEST_F(KeyOperationContainerTest, AnAlreadyCancelledTokenGivesTheDefaultWithoutCallingTheFunction) {
  CancellationTokenSource source;
  source.Cancel();
  Pending op;
  // The result is read without running the dispatcher, so the task must already be complete when
  // the call returns. The key is not left registered either.
  auto caller = container->StartOperationAsync<int>("k", source.Token(), op.Function());
  EXPECT_EQ(caller.Result(), 0);
  EXPECT_EQ(op.calls, 0);
  EXPECT_EQ(container->GetOperationInfo("k"), nullptr);
}

// Cancelling the caller's token does three things inside Cancel(): it frees the key, cancels the
// observer and cancels the token the function holds. The caller's own task still waits for the
// function, since cancelling is only a request to it.
TEST_F(KeyOperationContainerTest, CancellingTheCallerEndsTheOperationForObserversAtOnce) {
  for (bool functionFails : {true, false}) {
    SCOPED_TRACE(functionFails);
    CancellationTokenSource caller;
    Pending op;
    auto task = container->StartOperationAsync<int>("k", caller.Token(), op.Function());
    auto observer = container->GetOperationTask("k");
    caller.Cancel();
    EXPECT_EQ(container->GetOperationInfo("k"), nullptr);
    EXPECT_TRUE(observer.IsCanceled());
    EXPECT_TRUE(op.token.IsCancellationRequested());
    EXPECT_FALSE(task.IsCompleted()) << "the function is still running";

    // A function may ignore the request. If it then fails, the caller gets the default 0; if it
    // finishes after all, the caller gets the 9.
    if (functionFails)
      op.finish.SetException(std::make_exception_ptr(std::runtime_error("late")));
    else
      op.finish.SetResult(9);
    EXPECT_EQ(Await(task), functionFails ? 0 : 9);
  }
}

TEST_F(KeyOperationContainerTest, CancellingAStatusEndsItsOperationAndReachesTheFunction) {
  Pending op;
  // The caller passes an empty token, yet the function receives one that can be cancelled, because
  // the status has a source of its own.
  auto task = container->StartOperationAsync<int>("k", {}, op.Function());
  auto status = container->GetOperationInfo("k");
  ASSERT_NE(status, nullptr);
  EXPECT_TRUE(status->CanBeCanceled());
  auto observer = container->GetOperationTask("k");
  status->CancellationSource()->Cancel();
  EXPECT_TRUE(observer.IsCanceled());
  EXPECT_TRUE(op.token.IsCancellationRequested());
  // The function finishes despite the request, and the caller gets that value although the
  // observer was cancelled.
  op.finish.SetResult(1);
  EXPECT_EQ(Await(task), 1);
}

TEST_F(KeyOperationContainerTest, StatusesAreLiveRecordsOfTheOwnersType) {
  Pending withToken, withoutToken;
  auto first = container->StartOperationAsync<int>("a", {}, withToken.Function());
  auto second = container->StartOperationAsync<int>("b", Container::FunctionWithoutToken<int>([&] {
    return withoutToken.finish.GetTask();
  }));
  // The lookup gives a shared pointer to the running operation's own record, so progress written
  // here shows in the next lookup.
  std::shared_ptr<DownloadStatus> a = container->GetOperationInfo("a");
  a->progress = 40;
  EXPECT_EQ(container->GetOperationInfo("a")->progress, 40);
  // An operation started in the form without a token has no way to hear a cancellation, so its
  // status says that it cannot be cancelled.
  EXPECT_FALSE(container->GetOperationInfo("b")->CanBeCanceled());
  // A null key is no error here, unlike in GetOperationTask and StopOperation, which throw for it.
  EXPECT_EQ(container->GetOperationInfo(std::nullopt), nullptr);

  // Through the interface the static type is only the plain status, but the pointer must be to the
  // same object and not to a copy.
  const IKeyOperationManager<std::string>& plain = *container;
  EXPECT_EQ(plain.GetOperationInfo("a"), a) << "seen as a manager of plain statuses";

  withToken.finish.SetResult(1);
  withoutToken.finish.SetResult(2);
  EXPECT_EQ(Await(first), 1);
  EXPECT_EQ(Await(second), 2);
}

TEST_F(KeyOperationContainerTest, ObserversShareOneTaskAndJoinWaitsForEveryRunningOperation) {
  // A key without an operation gives a completed task, so a caller may wait on it without first
  // checking whether something runs.
  EXPECT_TRUE(container->GetOperationTask("none").IsCompletedSuccessfully());
  EXPECT_TRUE(container->JoinAllTasks().IsCompletedSuccessfully());

  Pending a, b;
  auto first = container->StartOperationAsync<int>("a", {}, a.Function());
  auto second = container->StartOperationAsync<int>("b", {}, b.Function());
  EXPECT_EQ(container->GetOperationTask("a"), container->GetOperationTask("a"));
  auto joined = container->JoinAllTasks();
  // With one of two operations ended the joined task must stay open. It completes inside the
  // second SetResult, as no dispatcher run comes between.
  a.finish.SetResult(1);
  EXPECT_FALSE(joined.IsCompleted());
  b.finish.SetResult(2);
  EXPECT_TRUE(joined.IsCompletedSuccessfully());
  EXPECT_EQ(Await(first) + Await(second), 3);
}

// StartOperationAsync reports a bad key through the returned task, while StartOperation,
// StopOperation and GetOperationTask throw directly. In either case the operation already running
// under the key keeps its status, its observer and its result.
TEST_F(KeyOperationContainerTest, ANullOrDuplicateKeyFaultsWithoutDisturbingTheRunningOperation) {
  Pending running, duplicate;
  auto first = container->StartOperationAsync<int>("k", {}, running.Function());
  auto status = container->GetOperationInfo("k");
  auto observer = container->GetOperationTask("k");

  auto withToken = container->StartOperationAsync<int>("k", {}, duplicate.Function());
  auto withoutToken = container->StartOperationAsync<int>("k", Container::FunctionWithoutToken<int>([&] {
    return duplicate.finish.GetTask();
  }));
  auto nullKey = container->StartOperationAsync<int>(std::nullopt, {}, duplicate.Function());
  for (auto* task : {&withToken, &withoutToken, &nullKey}) {
    ASSERT_TRUE(task->IsFaulted());
    // EXPECT_THROW also accepts derived types, so a more specific argument exception passes as
    // well.
    EXPECT_THROW(std::rethrow_exception(task->Exception()), Platform::Runtime::ArgumentException);
  }
  EXPECT_EQ(duplicate.calls, 0);
  EXPECT_EQ(container->GetOperationInfo("k"), status);
  EXPECT_FALSE(observer.IsCompleted());

  EXPECT_THROW(container->StartOperation("k"), Platform::Runtime::ArgumentException);
  EXPECT_THROW(container->StopOperation(std::nullopt), Platform::Runtime::ArgumentNullException);
  EXPECT_THROW(container->GetOperationTask(std::nullopt), Platform::Runtime::ArgumentNullException);
  running.finish.SetResult(4);
  EXPECT_EQ(Await(first), 4);
  EXPECT_EQ(std::any_cast<int>(observer.Result()), 4);
}

// StartOperation registers a key without a function, so the operation lasts until StopOperation
// ends it. The argument picks the outcome: a std::any completes it, no argument cancels it, and an
// exception pointer faults it.
TEST_F(KeyOperationContainerTest, StopOperationEndsOnceWithTheGivenOutcome) {
  auto error = std::make_exception_ptr(std::runtime_error("stop"));
  struct Case {
    std::function<void(Container&)> stop;
    TaskStatus observer;
  };
  const Case cases[] = {
      {[](Container& c) { c.StopOperation("k", std::any(std::string("done"))); }, TaskStatus::RanToCompletion},
      {[](Container& c) { c.StopOperation("k"); }, TaskStatus::Canceled},
      {[error](Container& c) { c.StopOperation("k", error); }, TaskStatus::Faulted},
  };
  for (const auto& c : cases) {
    container->StartOperation("k");
    auto observer = container->GetOperationTask("k");
    c.stop(*container);
    // The first stop has freed the key, so this one finds nothing to end. If it did take effect,
    // the cancelled and faulted rows would show it as RanToCompletion.
    container->StopOperation("k", std::any(1));  // ended already: nothing changes
    EXPECT_EQ(observer.Status(), c.observer);
    observer.Exceptions();
  }
  // The completed task for a free key carries an empty std::any, not the result of the last
  // operation.
  EXPECT_FALSE(container->GetOperationTask("k").Result().has_value());
}

// Endings the container registers belong to one operation: a finished operation's status, or
// its caller's token, cannot reach the next operation of the same key.
TEST_F(KeyOperationContainerTest, AnEndedOperationLeavesNothingBehindOnItsTokens) {
  CancellationTokenSource longLived;
  Pending first;
  auto done = container->StartOperationAsync<int>("k", longLived.Token(), first.Function());
  // Keeps the first operation's status beyond its end, to cancel it later while another operation
  // holds the same key.
  auto stale = container->GetOperationInfo("k");
  first.finish.SetResult(1);
  EXPECT_EQ(Await(done), 1);

  longLived.Cancel();
  EXPECT_FALSE(first.token.IsCancellationRequested()) << "the caller's token no longer reaches it";

  Pending second;
  auto next = container->StartOperationAsync<int>("k", {}, second.Function());
  // The old status must act on its own operation only. If its cancellation looked up "k" by key
  // alone, it would end the second operation here.
  stale->CancellationSource()->Cancel();
  EXPECT_NE(container->GetOperationInfo("k"), nullptr);
  EXPECT_FALSE(second.token.IsCancellationRequested());
  second.finish.SetResult(2);
  EXPECT_EQ(Await(next), 2);
}

// An observer's callback runs while the container is still ending the operation. By then the key
// must be free, or the restart would be refused as a duplicate, and the container must not touch
// the key afterwards, or it would remove the new operation.
TEST_F(KeyOperationContainerTest, AnObserverMayCallBackIntoTheContainer) {
  Pending first, second;
  auto task = container->StartOperationAsync<int>("k", {}, first.Function());
  // Declared outside the callback, so the callback can fill them and the test can end the second
  // operation afterwards.
  Task<int> restarted;
  UntypedTask nextObserver;
  container->GetOperationTask("k").OnCompleted([&] {
    EXPECT_EQ(container->GetOperationInfo("k"), nullptr);
    restarted = container->StartOperationAsync<int>("k", {}, second.Function());
    nextObserver = container->GetOperationTask("k");
  });
  // The callback runs inside this call, which is why nextObserver is valid on the next line.
  first.finish.SetResult(1);
  ASSERT_TRUE(nextObserver.IsValid());
  EXPECT_FALSE(nextObserver.IsCompleted()) << "the new operation has an observer of its own";
  second.finish.SetResult(2);
  EXPECT_EQ(std::any_cast<int>(nextObserver.Result()), 2);
  EXPECT_EQ(Await(task) + Await(restarted), 3);
}

TEST_F(KeyOperationContainerTest, FormsWithoutResultCompleteWithAnEmptyOne) {
  TaskCompletionSource<void> finish;
  auto task = container->StartOperationAsync("k", {}, [&](CancellationToken) { return finish.GetTask(); });
  auto observer = container->GetOperationTask("k");
  finish.SetResult();
  Await(task);
  // Without a result type, a successful end shows as RanToCompletion with an empty std::any.
  EXPECT_FALSE(observer.Result().has_value());

  auto failing = container->StartOperationAsync("k", Container::FunctionWithoutToken<void>([] {
    return Task<>::FromException(std::make_exception_ptr(std::runtime_error("x")));
  }));
  // The void form without a token passes the failure on too, and awaiting it rethrows the
  // exception.
  EXPECT_THROW(Await(failing), std::runtime_error);
}

}  // namespace
