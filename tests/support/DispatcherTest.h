#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/threading/Clock.h"
#include "platform/threading/Dispatcher.h"
#include "platform/threading/Task.h"

namespace Lumiva::Testing {

// The test thread plays the user-interface thread: it owns a dispatcher on a manual clock, which
// is also the process clock for the test's duration. Nothing runs until the test pumps.
class DispatcherTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Pumps until `task` completes, then returns its result (or rethrows its failure).
  template <class T>
  decltype(auto) Await(const Platform::Threading::Task<T>& task) {
    dispatcher->RunUntil(task);
    return task.Result();
  }

  std::shared_ptr<Platform::Threading::ManualClock> clock;
  std::shared_ptr<Platform::Threading::Dispatcher> dispatcher;

 private:
  std::shared_ptr<Platform::Threading::IClock> previousClock_;
};

}  // namespace Lumiva::Testing
