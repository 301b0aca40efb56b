/*
 * Checks an asynchronous command that cannot be run again while its last run is unfinished. Each
 * test builds a command, executes it and drains the dispatcher so that continuations have run
 * before anything is asserted. The fixture counts two things on the way: notifications that
 * availability changed, and task failures that nobody observed, which show whether a failing
 * action stays hidden.
 */
#include "foundation/RelayCommandAsync.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/support/DispatcherTest.h"

using AppModel::Common::RelayCommandAsync;
using Platform::Threading::Task;
using Platform::Threading::TaskCompletionSource;
using Platform::Threading::TaskScheduler;
using Platform::Threading::UnobservedTaskExceptionEventArgs;

namespace {

class RelayCommandAsyncTest : public Lumiva::Testing::DispatcherTest {
 protected:
  void SetUp() override {
    DispatcherTest::SetUp();
    // The handler captures this and is added to an event reached through a static call, so
    // TearDown has to remove it by its token before the fixture goes away.
    unobservedToken_ = TaskScheduler::UnobservedTaskException().add([this](UnobservedTaskExceptionEventArgs&) { ++unobserved; });
  }
  void TearDown() override {
    TaskScheduler::UnobservedTaskException().remove(unobservedToken_);
    DispatcherTest::TearDown();
  }

  std::shared_ptr<RelayCommandAsync> Command(RelayCommandAsync::Action action,
                                             RelayCommandAsync::Predicate canExecute = nullptr) {
    auto command = std::make_shared<RelayCommandAsync>(std::move(action), std::move(canExecute));
    command->CanExecuteChanged().add([this](const auto&, const auto&) { ++changed; });
    return command;
  }

  int changed = 0;
  int unobserved = 0;

 private:
  Platform::Runtime::EventToken unobservedToken_;
};

}  // namespace

TEST_F(RelayCommandAsyncTest, TheCommandIsUnavailableWhileARunIsUnfinished) {
  bool allowed = false;
  TaskCompletionSource<void> finish;
  auto command = Command([&] { return finish.GetTask(); }, [&] { return allowed; });
  EXPECT_FALSE(command->CanExecute({}));
  allowed = true;
  EXPECT_TRUE(command->CanExecute({}));

  command->Execute({});
  EXPECT_FALSE(command->CanExecute({}));
  dispatcher->RunUntilIdle();
  // Starting a run makes the command unavailable but raises no notification; the count goes from 0
  // to 1 only after the run has succeeded.
  EXPECT_EQ(changed, 0);

  finish.SetResult();
  dispatcher->RunUntilIdle();
  EXPECT_TRUE(command->CanExecute({}));
  EXPECT_EQ(changed, 1);
  EXPECT_TRUE(Command([] { return Task<void>::CompletedTask(); })->CanExecute({}));
}

TEST_F(RelayCommandAsyncTest, AFailedOrCancelledRunLeavesTheCommandUnavailable) {
  for (bool fails : {true, false}) {
    SCOPED_TRACE(fails);
    // Both counters belong to the fixture and would carry over from the failing pass into the
    // cancelled one.
    unobserved = 0;
    changed = 0;
    auto command = Command([fails] {
      return fails ? Task<void>::FromException(std::make_exception_ptr(std::runtime_error("broken")))
                   : Task<void>::FromCanceled();
    });
    command->Execute({});
    dispatcher->RunUntilIdle();
    EXPECT_FALSE(command->CanExecute({}));
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(unobserved, fails ? 1 : 0);  // a failure is not swallowed
  }
}

TEST_F(RelayCommandAsyncTest, AnActionIsRequired) {
  try {
    RelayCommandAsync command(nullptr);
    ADD_FAILURE() << "constructed";
  } catch (const Platform::Runtime::ArgumentNullException& error) {
    // The constructor itself refuses a null action, so a command without one can never reach
    // Execute.
    EXPECT_EQ(error.ParamName(), "execute");
  }
}
