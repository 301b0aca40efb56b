/*
 * Drives the draw tick loop by hand on a test dispatcher and a clock that moves when told to, so
 * each posted step runs exactly when a test asks for it. The fixture's handler counts ticks, while
 * RunOne and RunUntilIdle show how many steps were queued. From these two numbers the tests derive
 * how the loop paces itself, stops, restarts, survives a throwing handler and ends with its
 * generator.
 */
#include "foundation/actionsystem/DrawTickGenarator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/support/DispatcherTest.h"

using namespace Platform::Threading;
using Lumiva::ActionSystem::DrawTickGenarator;

namespace {

class DrawTickGenaratorTest : public Lumiva::Testing::DispatcherTest {
 protected:
  // The handler captures a raw pointer because an owning one would make the generator keep itself
  // alive through its own event, and resetting the last outside reference would not destroy it.
  std::shared_ptr<DrawTickGenarator> MakeGenerator() {
    auto generator = std::make_shared<DrawTickGenarator>(dispatcher);
    generator->Tick().add([this, raw = generator.get()](const auto& sender, const auto&) {
      EXPECT_EQ(sender.get(), raw);
      ++ticks;
    });
    return generator;
  }

  // Runs the next step, then tells at which priority it posted the step after it: probes posted
  // afterwards at each priority run before that step only when their priority is higher.
  DispatcherPriority RunStepAndReadNextPriority() {
    EXPECT_TRUE(dispatcher->RunOne());
    for (auto priority : {DispatcherPriority::High, DispatcherPriority::Normal, DispatcherPriority::Low})
      dispatcher->Post(priority, [this] { ++probesRun; });
    int probesBeforeStep = 0;
    for (;;) {
      int before = probesRun;
      EXPECT_TRUE(dispatcher->RunOne());
      if (probesRun == before) break;
      ++probesBeforeStep;
    }
    // Probes of the step's own priority were posted later and run after it, so the count of probes
    // ahead is the index: 0 means High, 1 means Normal (the High probe went first), 2 means Low.
    // The loop has then run that step too, and any remaining probes are still queued.
    const DispatcherPriority byPosition[] = {DispatcherPriority::High, DispatcherPriority::Normal,
                                             DispatcherPriority::Low};
    return byPosition[probesBeforeStep];
  }

  int ticks = 0;
  int probesRun = 0;
};

TEST_F(DrawTickGenaratorTest, AdaptsThePriorityToHowLateTheStepRuns) {
  struct Case {
    double fps;
    int afterMs;
    bool ticks;
    DispatcherPriority next;
  };
  // At 30 fps a frame lasts 33.3 ms, so 33 ms gives no tick and 34 ms does. The priority rises
  // with the share of the frame used: 20 ms (0.6) is Low, 30 to 40 ms (0.9 to 1.2) Normal, 60 ms
  // (1.8) High.
  const Case cases[] = {
      {30, 20, false, DispatcherPriority::Low},    {30, 30, false, DispatcherPriority::Normal},
      {30, 33, false, DispatcherPriority::Normal}, {30, 34, true, DispatcherPriority::Normal},
      {30, 40, true, DispatcherPriority::Normal},  {30, 60, true, DispatcherPriority::High},
      {60, 10, false, DispatcherPriority::Low},    {60, 20, true, DispatcherPriority::Normal},
  };
  for (const auto& c : cases) {
    auto generator = MakeGenerator();
    generator->Fps(c.fps);
    generator->Start();
    ASSERT_TRUE(dispatcher->RunOne());  // the first step always ticks
    ticks = 0;
    clock->Advance(Milliseconds(c.afterMs));
    EXPECT_EQ(RunStepAndReadNextPriority(), c.next) << c.fps << " fps, " << c.afterMs << " ms";
    EXPECT_EQ(ticks > 0, c.ticks) << c.fps << " fps, " << c.afterMs << " ms";
    // Stopping and draining also removes leftover probes, which would otherwise be what the next
    // case's first RunOne picks up.
    generator->Stop();
    dispatcher->RunUntilIdle();
  }
}

TEST_F(DrawTickGenaratorTest, StopEndsTheLoopAndARestartLeavesExactlyOne) {
  auto generator = MakeGenerator();
  EXPECT_FALSE(generator->IsRuning());
  generator->Start();
  generator->Start();  // already running: no second loop
  EXPECT_TRUE(generator->IsRuning());
  ASSERT_TRUE(dispatcher->RunOne());
  EXPECT_EQ(ticks, 1);

  generator->Stop();
  EXPECT_FALSE(generator->IsRuning());
  // The step queued before Stop is still waiting here, so the restart briefly leaves two items in
  // the queue.
  generator->Start();
  for (int frame = 0; frame < 10; ++frame) {
    clock->Advance(Milliseconds(34));
    // One loop keeps exactly one step queued: two items only right after the restart.
    ASSERT_TRUE(dispatcher->RunOne());
    if (frame == 0) {
      ASSERT_TRUE(dispatcher->RunOne());
    }
  }
  // One tick before the restart plus one for each of the ten frames; the stale step run in frame 0
  // adds none.
  EXPECT_EQ(ticks, 11);

  generator->Stop();
  EXPECT_EQ(dispatcher->RunUntilIdle(), 1u);  // the one queued step ends without re-posting
  clock->Advance(Milliseconds(100));
  EXPECT_EQ(dispatcher->RunUntilIdle(), 0u);
  EXPECT_EQ(ticks, 11);
}

TEST_F(DrawTickGenaratorTest, AFailingTickHandlerIsReportedAndTheLoopGoesOn) {
  std::vector<std::string> unobserved;
  auto token = TaskScheduler::UnobservedTaskException().add(
      [&unobserved](UnobservedTaskExceptionEventArgs& args) {
        unobserved.push_back(Platform::Runtime::MessageOf(args.Exception));
      });
  auto generator = MakeGenerator();
  generator->Tick().add([](const auto&, const auto&) {
    throw Platform::Runtime::InvalidOperationException("draw failed");
  });
  generator->Start();
  ASSERT_TRUE(dispatcher->RunOne());
  EXPECT_EQ(unobserved, (std::vector<std::string>{"draw failed"}));
  clock->Advance(Milliseconds(40));
  ASSERT_TRUE(dispatcher->RunOne());
  EXPECT_EQ(ticks, 2);
  // The event is shared by the whole process and the handler refers to a local vector, so it must
  // be detached before the test returns.
  TaskScheduler::UnobservedTaskException().remove(token);
  generator->Stop();
  dispatcher->RunUntilIdle();
}

TEST_F(DrawTickGenaratorTest, ATickHandlerMayStopTheGenerator) {
  auto generator = MakeGenerator();
  generator->Tick().add([&generator](const auto&, const auto&) { generator->Stop(); });
  generator->Start();
  EXPECT_EQ(dispatcher->RunUntilIdle(), 1u);
  EXPECT_EQ(ticks, 1);
  EXPECT_FALSE(generator->IsRuning());
}

TEST_F(DrawTickGenaratorTest, AQueuedStepOutlivesItsGenerator) {
  auto generator = MakeGenerator();
  generator->Start();
  generator.reset();
  // The orphaned step still counts as one run item, but it neither ticks nor posts a successor.
  EXPECT_EQ(dispatcher->RunUntilIdle(), 1u);
  EXPECT_EQ(ticks, 0);
}

TEST_F(DrawTickGenaratorTest, RefusesRatesThatCannotDriveTheLoop) {
  auto generator = MakeGenerator();
  for (double fps : {0.0, -30.0, std::nan(""), std::numeric_limits<double>::infinity()})
    EXPECT_THROW(generator->Fps(fps), Platform::Runtime::ArgumentOutOfRangeException) << fps;
  // A refused rate leaves the previous value in place, here the default.
  EXPECT_EQ(generator->Fps(), 30);
  EXPECT_THROW(DrawTickGenarator(nullptr), Platform::Runtime::ArgumentNullException);
}

}  // namespace
