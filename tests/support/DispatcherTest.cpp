/*
 * Installs a manual clock before creating the main dispatcher on it, and at teardown shuts the
 * dispatcher down before the earlier clock returns.
 */
#include "tests/support/DispatcherTest.h"

namespace Lumiva::Testing {

using namespace Platform::Threading;

void DispatcherTest::SetUp() {
  previousClock_ = Clock::Current();
  clock = std::make_shared<ManualClock>();
  Clock::SetCurrent(clock);
  dispatcher = Dispatcher::CreateForCurrentThread(clock);
  Dispatcher::SetMain(dispatcher);
}

void DispatcherTest::TearDown() {
  dispatcher->Shutdown();
  dispatcher.reset();
  Clock::SetCurrent(previousClock_);
}

}  // namespace Lumiva::Testing
