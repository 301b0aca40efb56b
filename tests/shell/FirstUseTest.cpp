// Runs in a program of its own: the service locator must not have been configured before.

#include <gtest/gtest.h>

#include <chrono>

#include "tests/support/ChildProcess.h"

#include "FakeLogService.h"
#include "platform/runtime/Exceptions.h"
#include "shell/LogManager.h"
#include "shell/ServiceLocator.h"

using LumivaPro::ServiceLocator;
using LumivaPro::Managers::LogManager;

TEST(FirstUseTest, BeforeConfigureNothingResolvesAndLoggingIsDropped) {
  // A repeated or shuffled run has touched the state already: each run gets a fresh process.
  if (Lumiva::Testing::RanInChildWithin(std::chrono::seconds(60))) return;

  EXPECT_THROW(ServiceLocator::Current(), Platform::Runtime::InvalidOperationException);
  EXPECT_NO_THROW(LogManager::LogError(std::make_exception_ptr(std::runtime_error("early"))));
  EXPECT_TRUE(LogManager::LogErrorAsync(nullptr).IsCompletedSuccessfully());

  // Logging works as soon as a log service is registered.
  auto store = Lumiva::Testing::FakeLogService::Install();
  EXPECT_EQ(ServiceLocator::Current(), ServiceLocator::Current());
  LogManager::LogError(std::make_exception_ptr(std::runtime_error("later")));
  EXPECT_EQ(store->records, std::vector<std::string>{"crash:later"});
  ServiceLocator::DisposeCurrent();
}
