/*
 * Checks that logging never disturbs its caller, using a fake store that can hold entries back,
 * fail or throw. LogError and LogEvent return at once and keep failures to themselves, while the
 * Async forms return a task that reports them. The fixture counts calls to the unobserved-failure
 * handler, so a failure that slips out of the quiet forms is noticed.
 */
#include "shell/LogManager.h"

#include <gtest/gtest.h>

#include "FakeLogService.h"
#include "platform/runtime/Exceptions.h"
#include "shell/ServiceLocator.h"

using Lumiva::Testing::FakeLogService;
using LumivaPro::ServiceLocator;
using LumivaPro::Analytics::Services::EventParameters;
using LumivaPro::Managers::LogManager;
using Platform::Runtime::IOException;
using Platform::Runtime::ServiceCollection;
using Platform::Threading::TaskScheduler;
using Platform::Threading::UnobservedTaskExceptionEventArgs;

namespace {

std::exception_ptr Error(const std::string& message) {
  return std::make_exception_ptr(IOException(message));
}

class LogManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store = FakeLogService::Install();
    // The handler captures the fixture, so TearDown has to remove it before the object is gone.
    unobservedToken = TaskScheduler::UnobservedTaskException().add(
        [this](UnobservedTaskExceptionEventArgs&) { ++unobserved; });
  }
  void TearDown() override {
    TaskScheduler::UnobservedTaskException().remove(unobservedToken);
    ServiceLocator::DisposeCurrent();
  }

  std::shared_ptr<FakeLogService> store;
  int unobserved = 0;
  Platform::Runtime::EventToken unobservedToken;
};

}  // namespace

TEST_F(LogManagerTest, LogErrorReturnsBeforeTheCrashIsStored) {
  // While the gate is closed the store holds the entry back, so empty records show that LogError
  // did not wait for it.
  store->gate.emplace();
  LogManager::LogError(Error("disk full"));
  EXPECT_TRUE(store->records.empty());
  // Opening the gate finishes the pending write within this call, so the record can be checked on
  // the next line.
  store->gate->SetResult(1);
  EXPECT_EQ(store->records, std::vector<std::string>{"crash:disk full"});
}

TEST_F(LogManagerTest, EventsInARowAllReachTheStoreWithTheirParametersInOrder) {
  LogManager::LogEvent("home_open_pc", EventParameters{{"sid", "1"}, {"origin", "home"}});
  LogManager::LogEvent("object_print", std::nullopt);
  // Only the last event is waited for; the two before it must be stored by then, in the order of
  // the calls. The fake records parameter names without values, each followed by a semicolon.
  LogManager::LogEventAsync("editor_open_pc", EventParameters{}).Wait();
  EXPECT_EQ(store->records, (std::vector<std::string>{"event:home_open_pc(sid;origin;)",
                                                      "event:object_print()",
                                                      "event:editor_open_pc()"}));
}

TEST_F(LogManagerTest, AFailingStoreNeverReachesTheUnobservedFailureHandler) {
  for (bool atOnce : {false, true}) {
    // The first round gives the store a failure to report, the second makes it throw at once.
    // LogErrorAsync has to turn both into a faulted task.
    store->failure = atOnce ? nullptr : Error("locked");
    store->throwAtOnce = atOnce;
    EXPECT_NO_THROW(LogManager::LogError(Error("first")));
    EXPECT_NO_THROW(LogManager::LogEvent("event", std::nullopt));

    auto awaited = LogManager::LogErrorAsync(Error("second"));
    ASSERT_TRUE(awaited.IsFaulted()) << "the asynchronous form reports the failure to its awaiter";
    // Wait rethrows the failure and counts as looking at it, so these awaited tasks add nothing to
    // unobserved.
    EXPECT_THROW(awaited.Wait(), IOException);
  }
  EXPECT_EQ(unobserved, 0);

  // The handler does see a failed task that nobody looked at, so the check above means something.
  (void)LogManager::LogErrorAsync(Error("dropped"));
  // The discarded task is gone at the end of its statement, and its failure has reached the
  // handler by this line. The store still throws, as set in the last round.
  EXPECT_EQ(unobserved, 1);
}

TEST_F(LogManagerTest, WithoutALogServiceEntriesAreDroppedQuietly) {
  // An empty collection replaces the fixture's services, so no log service can be found. The task
  // must still complete successfully, and the fake that store holds must receive nothing.
  ServiceCollection services;
  ServiceLocator::Configure(services);
  ServiceLocator::DisposeCurrent();
  EXPECT_NO_THROW(LogManager::LogError(Error("nowhere")));
  auto task = LogManager::LogEventAsync("event", std::nullopt);
  EXPECT_TRUE(task.IsCompletedSuccessfully());
  EXPECT_TRUE(store->records.empty());
}
