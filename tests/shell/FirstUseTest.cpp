// Runs in a program of its own: the service locator must not have been configured before. The
// configuration is taken away again, so that it can run again in the same process.

#include <gtest/gtest.h>

#include "FakeLogService.h"
#include "platform/runtime/Exceptions.h"
#include "shell/LogManager.h"
#include "shell/ServiceLocator.h"
#include "tests/support/GlobalSlots.h"

using LumivaPro::ServiceLocator;
using LumivaPro::Managers::LogManager;

TEST(FirstUseTest, BeforeConfigureNothingResolvesAndLoggingIsDropped) {
  Lumiva::Testing::RestoreGlobalSlots slots;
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
