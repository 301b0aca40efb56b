/*
 * Checks an executor that runs one piece of work at a time and lets the thread holding it also run
 * work handed over by others. The tests start a second thread inside running work and join it
 * there, so the hand-over surely happens while the owner still holds the executor.
 */
#include "foundation/operation/SerialExecutor.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "tests/support/DispatcherTest.h"

using namespace Lumiva::Operation;
using namespace Platform::Threading;

namespace {

class SerialExecutorTest : public Lumiva::Testing::DispatcherTest {
 protected:
  SerialExecutor executor;
  std::string log;
};

TEST_F(SerialExecutorTest, NestedWorkRunsAtOnceAndOtherThreadsWorkRunsBeforeTheOwnerLeaves) {
  std::thread::id ranOn;
  executor.Execute([&] {
    log += "outer ";
    executor.Execute([&] { log += "nested "; });
    std::thread other([&] {
      executor.Execute([&] {
        ranOn = std::this_thread::get_id();
        log += "handed-over ";
      });
    });
    // The join returns although the handed-over work has not run yet. If Execute made the other
    // thread wait for its work, owner and helper would block each other here.
    other.join();
    log += "outer-end ";
  });
  EXPECT_EQ(log, "outer nested outer-end handed-over ");
  EXPECT_EQ(ranOn, std::this_thread::get_id()) << "run by the owner, not by the thread that asked";
  EXPECT_FALSE(executor.IsRunningOnCurrentThread());
}

TEST_F(SerialExecutorTest, AFailureReachesTheCallerWhenRunHereAndTheTaskWhenHandedOver) {
  Task<void> handedOver;
  EXPECT_THROW(executor.Execute([&] {
    std::thread other([&] {
      handedOver = executor.ExecuteAsync([]() -> Task<void> { throw std::runtime_error("handed over"); });
    });
    other.join();
    EXPECT_FALSE(handedOver.IsCompleted());
    throw std::logic_error("here");
  }),
               std::logic_error);
  ASSERT_TRUE(handedOver.IsFaulted()) << "handed-over work still ran when the owner failed";
  EXPECT_THROW(handedOver.Wait(), std::runtime_error);

  bool free = false;
  // A fresh thread has to become the owner itself; behind a stale owner its work would only be
  // queued and free would stay false.
  std::thread after([&] { executor.Execute([&] { free = executor.IsRunningOnCurrentThread(); }); });
  after.join();
  EXPECT_TRUE(free) << "a failure does not leave the executor taken";
  EXPECT_THROW(executor.ExecuteAsync([]() -> Task<void> { throw std::runtime_error("here"); }), std::runtime_error);
}

}  // namespace
