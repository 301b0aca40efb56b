/*
 * Checks helpers that turn functions, exceptions and cancellation into tasks, and others that turn
 * a task with any outcome into one that succeeds. The tests read a task's state straight after the
 * call and never run the dispatcher, so they also hold the helpers to finishing synchronously.
 */
#include "foundation/operation/TaskExtension.h"

#include <gtest/gtest.h>

#include "tests/support/DispatcherTest.h"

using namespace Lumiva::Operation;
using Platform::Threading::OperationCanceledException;
using Platform::Threading::TaskCompletionSource;
using Platform::Threading::TaskStatus;

class TaskExtensionTest : public Lumiva::Testing::DispatcherTest {};

TEST_F(TaskExtensionTest, ExecuteAndGetTaskAlwaysReturnsACompletedTask) {
  struct Case {
    std::function<int()> function;
    TaskStatus status;
  };
  // A null function counts as success and leaves the default result, which is 0 for int. A
  // cancellation exception is told apart from other exceptions and gives Canceled, not Faulted.
  const Case cases[] = {
      {[] { return 5; }, TaskStatus::RanToCompletion},
      {nullptr, TaskStatus::RanToCompletion},
      {[]() -> int { throw OperationCanceledException(); }, TaskStatus::Canceled},
      {[]() -> int { throw std::runtime_error("x"); }, TaskStatus::Faulted},
  };
  for (const auto& c : cases) {
    Task<int> task;
    // Whatever the function throws must end up in the returned task and not leave the call.
    EXPECT_NO_THROW(task = TaskExtension::ExecuteAndGetTask<int>(c.function));
    EXPECT_EQ(task.Status(), c.status);
    task.Exceptions();
  }
  EXPECT_EQ(TaskExtension::ExecuteAndGetTask<int>(nullptr).Result(), 0);
  EXPECT_EQ(TaskExtension::ExecuteAndGetTask<int>([] { return 5; }).Result(), 5);

  bool called = false;
  auto action = TaskExtension::ExecuteAndGetTask([&] { called = true; });
  EXPECT_TRUE(called);
  EXPECT_TRUE(action.IsCompletedSuccessfully());
  EXPECT_TRUE(TaskExtension::ExecuteAndGetTask(std::function<void()>()).IsCompletedSuccessfully());
}

TEST_F(TaskExtensionTest, TaskFromExceptionRefusesANullException) {
  // The null check throws from the call itself; no task is returned that could carry the error.
  EXPECT_THROW(TaskExtension::TaskFromException<int>(nullptr), Platform::Runtime::ArgumentNullException);
  EXPECT_THROW(TaskExtension::TaskFromException(nullptr), Platform::Runtime::ArgumentNullException);
  auto faulted = TaskExtension::TaskFromException<int>(std::make_exception_ptr(std::runtime_error("e")));
  EXPECT_TRUE(faulted.IsFaulted());
  EXPECT_THROW(faulted.Wait(), std::runtime_error);
  EXPECT_TRUE(TaskExtension::CanceledTask<int>().IsCanceled());
}

TEST_F(TaskExtensionTest, CompletionTaskSwallowsEveryOutcome) {
  auto faulted = TaskExtension::TaskFromException(std::make_exception_ptr(std::runtime_error("e")));
  // The result only tells that the task has ended, so a caller who needs the outcome must look at
  // the original task.
  EXPECT_TRUE(TaskExtension::CompletionTaskAsync(faulted).IsCompletedSuccessfully());
  EXPECT_TRUE(TaskExtension::CompletionTaskAsync(TaskExtension::CanceledTask<int>())
                  .IsCompletedSuccessfully());

  TaskCompletionSource<int> pending;
  auto waiting = TaskExtension::CompletionTaskAsync(pending.GetTask());
  EXPECT_FALSE(waiting.IsCompleted());
  // Setting the result completes the waiting task within this very call.
  pending.SetResult(1);
  EXPECT_TRUE(waiting.IsCompletedSuccessfully());
}

TEST_F(TaskExtensionTest, ExcludeExceptionsGivesTheDefaultOnFaultOrCancel) {
  EXPECT_EQ(TaskExtension::ExcludeExceptionsAsync(TaskExtension::CanceledTask<int>()).Result(), 0);
  EXPECT_EQ(TaskExtension::ExcludeExceptionsAsync(
                TaskExtension::TaskFromException<std::string>(std::make_exception_ptr(std::runtime_error("e"))))
                .Result(),
            "");
  // A successful result passes through unchanged; only a fault or cancellation is replaced by the
  // default.
  EXPECT_EQ(TaskExtension::ExcludeExceptionsAsync(Task<>::FromResult(9)).Result(), 9);
}

TEST_F(TaskExtensionTest, ValueChangedArgumentsKeepNewThenOld) {
  // Both arguments have the same type, so swapping them would compile and go unnoticed without
  // this check.
  ValueChangedEventArgs<std::string> args("red", "blue");
  EXPECT_EQ(args.NewValue(), "red");
  EXPECT_EQ(args.OldValue(), "blue");
}
