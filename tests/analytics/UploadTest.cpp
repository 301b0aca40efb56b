/*
 * Runs the upload of stored events and crash reports end to end, from a LogService over a SQLite
 * file through a manager and an HttpSender to a local HTTP server. The dispatcher's clock is moved
 * by hand: a test writes rows, advances one interval, runs the dispatcher until the pass has
 * ended, then looks at the requests received and the rows left. A failed request comes back into
 * the same store as a crash row, so crash counts are part of what is checked. Gates hold replies
 * back while a test looks at a pass under way.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <mutex>

#include "analytics/Common/HttpSender.h"
#include "analytics/Data/Crash.h"
#include "analytics/Data/Event.h"
#include "analytics/DataContext/SqliteConnection.h"
#include "analytics/Managers/CrashSynchronizationManager.h"
#include "analytics/Managers/EventSynchronizationManager.h"
#include "analytics/Managers/SynchronizationManager.h"
#include "analytics/Services/LogService.h"
#include "platform/json/Document.h"
#include "platform/storage/AppConfig.h"
#include "tests/analytics/AnalyticsTestSupport.h"
#include "tests/support/AppFolders.h"
#include "tests/support/DispatcherTest.h"
#include "tests/support/Gate.h"
#include "tests/support/GlobalSlots.h"
#include "tests/support/HttpTestServer.h"

using LumivaPro::Analytics::Common::HttpSender;
using LumivaPro::Analytics::DataContext::SqliteConnection;
using LumivaPro::Analytics::Managers::CrashSynchronizationManager;
using LumivaPro::Analytics::Managers::EventSynchronizationManager;
using LumivaPro::Analytics::Managers::SynchronizationManager;
using LumivaPro::Analytics::Managers::SynchronizationManagerBase;
using LumivaPro::Analytics::Services::LogService;
using Platform::Storage::AppConfig;

namespace {

using namespace std::chrono_literals;

class UploadTest : public Lumiva::Testing::DispatcherTest {
 protected:
  // The order matters: SQLite does not create missing folders, so Database has to exist before the
  // store opens its file, and the store has to exist before it is installed as the process's log
  // service.
  void SetUp() override {
    DispatcherTest::SetUp();
    std::filesystem::create_directories(folders.Local() / "Database");
    PointCollectorAt(server.BaseUrl() + "/");
    store = std::make_shared<LogService>("Data Source=Database/logger.db", environment);
    // Failed requests are logged into this store as crash reports.
    Lumiva::Testing::InstallLogService(store);
  }

  // The gates open first, so that a handler still waiting can return even if a failed assertion
  // ended the test early.
  void TearDown() override {
    gate.Open();
    secondGate.Open();
    DispatcherTest::TearDown();
  }

  // The variable alone is not enough: the configuration is reloaded so that the new address takes
  // effect in the middle of a test too.
  void PointCollectorAt(const std::string& address) {
    folders.SetEnvironment("LUMIVA_CONFIG_ANALYTICS_COLLECTORURL", address);
    AppConfig::Reload();
  }

  template <class Manager>
  std::shared_ptr<Manager> Make(std::chrono::milliseconds timeout = 100s) {
    auto sender = std::make_shared<HttpSender>(timeout);
    // The two constructors take different arguments. With if constexpr the branch not taken is not
    // instantiated, so each manager type compiles.
    if constexpr (std::is_same_v<Manager, EventSynchronizationManager>)
      return std::make_shared<Manager>(sender, store, environment);
    else
      return std::make_shared<Manager>(sender, store);
  }

  // Lets one tick fire and waits for its pass to end.
  void Tick(SynchronizationManagerBase& manager) {
    dispatcher->AdvanceTime(SynchronizationManagerBase::Interval);
    // A failed ASSERT here leaves Tick but not the test that called it.
    ASSERT_TRUE(manager.LastTick().IsValid());
    dispatcher->RunUntil([&] { return manager.LastTick().IsCompleted(); });
    // Runs what the end of the pass has left in the queue, before the caller counts rows.
    dispatcher->RunUntilIdle();
  }

  void Answer(const std::string& path, int status) {
    // The status is captured by value because the handler runs long after Answer has returned.
    server.Handle("POST", path, [status](const auto&, httplib::Response& response) { response.status = status; });
  }

  void WriteEvents(int count) {
    // Each write is awaited before the next, so rows are stored in the order e0, e1, e2. Every
    // call starts again at e0.
    for (int i = 0; i < count; ++i) Await(store->WriteAsync("e" + std::to_string(i), std::nullopt));
  }

  void WriteCrashes(int count) {
    for (int i = 0; i < count; ++i)
      Await(store->WriteAsync(std::make_exception_ptr(Platform::Runtime::Exception("c" + std::to_string(i)))));
  }

  std::size_t Events() { return Await(store->GetEventsAsync()).size(); }
  std::vector<std::string> CrashMessages() {
    std::vector<std::string> messages;
    const auto crashes = Await(store->GetCrashesAsync());
    for (const auto& crash : crashes) {
      auto report = Platform::Json::Document::Parse(crash->CrashJson().value_or(""));
      auto message = report.Root().Find("message");
      // A report without a message yields its raw JSON instead, so that a failing comparison shows
      // what was stored.
      messages.push_back(message ? message->GetString() : "no message in " + crash->CrashJson().value_or("null"));
    }
    return messages;
  }

  // The process's upload is made again over each test's own log service.
  Lumiva::Testing::RestoreGlobalSlots slots;
  // Members are destroyed in reverse order. The fixture's hold on the store goes before the
  // folders with its database, and the server goes before the gates and the counter that its
  // handlers use. Keep that order when adding members.
  Lumiva::Testing::AppFolders folders;
  Lumiva::Testing::Gate gate;
  Lumiva::Testing::Gate secondGate;
  // Atomic because it is counted in request handlers, which run outside the dispatcher's thread.
  std::atomic<int> served{0};
  Lumiva::Testing::HttpTestServer server;
  std::shared_ptr<Lumiva::Testing::FixedAnalyticsEnvironment> environment =
      std::make_shared<Lumiva::Testing::FixedAnalyticsEnvironment>();
  std::shared_ptr<LogService> store;
};

// Three rows are sent, and a fourth is written while the reply is held back. The 204 may then
// remove the first three and nothing else.
TEST_F(UploadTest, AnAcceptedBatchRemovesExactlyTheRowsItCarried) {
  Answer("/", 200);
  server.Handle("POST", "/", [this](const auto&, httplib::Response& response) {
    gate.Wait();
    response.status = 204;
  });
  WriteEvents(3);
  auto manager = Make<EventSynchronizationManager>();
  manager->StartTimer();

  dispatcher->AdvanceTime(SynchronizationManagerBase::Interval);
  // Once the server has the request, the batch is fixed, so the row written next cannot be part of
  // it.
  dispatcher->RunUntil([&] { return server.CountRequests("/") == 1; });
  WriteEvents(1);  // stored while the batch is on its way
  gate.Open();
  dispatcher->RunUntil([&] { return manager->LastTick().IsCompleted(); });

  auto request = server.Requests().at(0);
  EXPECT_EQ(request.Method, "POST");
  EXPECT_EQ(request.Header("Content-Type"), "application/json; charset=utf-8");
  auto body = Platform::Json::Document::Parse(request.Body);
  // The body is an array, and its first element holds the header and the events.
  auto batch = body.Root().At(0);
  auto events = batch.Find("events");
  ASSERT_EQ(events->Size(), 3u);
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_EQ(events->At(i).Find("event_type")->GetString(), "e" + std::to_string(2 - i)) << "newest first";
  EXPECT_EQ(batch.Find("header")->Find("session_id")->GetString(), store->SessionId());

  auto left = Await(store->GetEventsAsync());
  ASSERT_EQ(left.size(), 1u);
  // Ids count from 1 in the new database, so id 4 is the row written during the pass. Emptying the
  // whole table after a success would lose it.
  EXPECT_EQ(left[0]->Id(), 4);
  EXPECT_TRUE(CrashMessages().empty());
  EXPECT_TRUE(manager->IsTimerRunning());
}

TEST_F(UploadTest, BatchesHoldAtMostAHundredRowsUnderTheFirstRowsSession) {
  Answer("/", 200);
  // This write goes through the store so that the Events table exists for the statements below;
  // its row is deleted at once.
  WriteEvents(1);
  {
    SqliteConnection connection(folders.Local() / "Database" / "logger.db", 100ms);
    connection.Execute(R"(DELETE FROM "Events")");
    // One transaction covers the 120 inserts, as SQLite would otherwise commit each of them
    // separately. The block then closes this second connection before the manager reads the file.
    SqliteConnection::Transaction transaction(connection);
    auto insert = connection.Prepare(
        R"(INSERT INTO "Events" ("EventJson", "IsInstantEvent", "SessionId", "Timestamp") VALUES ('{"n":1}', 0, 'earlier run', '1'))");
    for (int i = 0; i < 120; ++i) {
      // A SQLite statement has to be reset before it can run again.
      insert.Reset();
      insert.Execute();
    }
    transaction.Commit();
  }
  auto manager = Make<EventSynchronizationManager>();
  manager->StartTimer();
  // Of the 120 rows the first pass takes 100 and the second the other 20. The third finds an empty
  // table and sends no request.
  Tick(*manager);
  Tick(*manager);
  Tick(*manager);

  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u) << "nothing left for the third tick";
  for (auto [request, count] : {std::pair{requests[0], 100u}, std::pair{requests[1], 20u}}) {
    auto body = Platform::Json::Document::Parse(request.Body);
    EXPECT_EQ(body.Root().At(0).Find("events")->Size(), count);
    // The session comes from the rows, not from the running store, so events left by an earlier
    // run are still reported under that run.
    EXPECT_EQ(body.Root().At(0).Find("header")->Find("session_id")->GetString(), "earlier run");
  }
  EXPECT_EQ(Events(), 0u);
}

TEST_F(UploadTest, ARefusedOrUndeliveredBatchStaysAndBecomesOneCrashRow) {
  struct Case {
    const char* name;
    bool serverUp;
    const char* failure;
  };
  const Case cases[] = {{"refused", true, "500"}, {"no server", false, "127.0.0.1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // New folders give each case an empty database though the store object stays the same. Without
    // them the second case would start with the first one's two events and two crash rows.
    Lumiva::Testing::AppFolders fresh;
    std::filesystem::create_directories(fresh.Local() / "Database");
    Answer("/", 500);
    // Nothing is expected to listen on this port, so the connection itself fails and the message
    // names the host instead of a status.
    if (!c.serverUp) PointCollectorAt("http://127.0.0.1:1");
    WriteEvents(2);
    auto manager = Make<EventSynchronizationManager>();
    manager->StartTimer();
    Tick(*manager);
    EXPECT_EQ(Events(), 2u);
    auto crashes = CrashMessages();
    ASSERT_EQ(crashes.size(), 1u);
    EXPECT_NE(crashes[0].find(c.failure), std::string::npos) << crashes[0];
    Tick(*manager);
    EXPECT_EQ(Events(), 2u) << "sent again and kept again";
    // The event manager leaves crash rows alone, so the second failure adds one to the first.
    EXPECT_EQ(CrashMessages().size(), 2u);
    EXPECT_TRUE(manager->IsTimerRunning());
    PointCollectorAt(server.BaseUrl());
  }
  // Both requests come from the refused case, one for each tick. The other case did not reach this
  // server.
  EXPECT_EQ(server.CountRequests("/"), 2u);
}

// The second of three reports is refused. c0 and c2 are removed, c1 stays, and the refusal adds
// its own report behind it.
TEST_F(UploadTest, CrashReportsGoOneByOneAndARefusalStopsNoOther) {
  WriteCrashes(3);
  int seen = 0;
  server.Handle("POST", "/crash", [&seen](const auto&, httplib::Response& response) {
    response.status = ++seen == 2 ? 503 : 201;
  });
  auto manager = Make<CrashSynchronizationManager>();
  manager->StartTimer();
  Tick(*manager);

  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 3u) << "the refusal's own report waits for the next pass";
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(requests[i].Path, "/crash");
    EXPECT_EQ(Platform::Json::Document::Parse(requests[i].Body).Root().Find("message")->GetString(), "c" + std::to_string(i));
  }
  auto left = CrashMessages();
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0], "c1");
  EXPECT_NE(left[1].find("503"), std::string::npos);

  Tick(*manager);
  // Three requests in the first pass, then two for c1 and the report of the 503, make five. Both
  // are accepted now, which empties the table.
  EXPECT_EQ(server.CountRequests("/crash"), 5u);
  EXPECT_TRUE(CrashMessages().empty());
}

// A time-out ends the pass at its first report, so the rows grow 3, 4, 5, 6. If the pass went on,
// each row would fail and log another: 3, 6, 12, 24.
TEST_F(UploadTest, AnUnreachableCollectorCostsOneRequestAndOneCrashRowPerPass) {
  WriteCrashes(3);
  server.Handle("POST", "/crash", [this](const auto&, httplib::Response&) { gate.Wait(); });
  auto manager = Make<CrashSynchronizationManager>(300ms);
  manager->StartTimer();
  for (int pass = 1; pass <= 3; ++pass) {
    dispatcher->AdvanceTime(SynchronizationManagerBase::Interval);
    // The request has to arrive before the clock moves on, or the time-out could strike before the
    // server has counted it.
    dispatcher->RunUntil([&] { return server.CountRequests("/crash") == static_cast<std::size_t>(pass); });
    dispatcher->AdvanceTime(300ms);  // the sender's time-out
    dispatcher->RunUntil([&] { return manager->LastTick().IsCompleted(); });
    dispatcher->RunUntilIdle();
    EXPECT_EQ(server.CountRequests("/crash"), static_cast<std::size_t>(pass));
    EXPECT_EQ(CrashMessages().size(), 3u + pass) << "no doubling";
  }
  EXPECT_NE(CrashMessages().back().find("timed out"), std::string::npos) << CrashMessages().back();
}

TEST_F(UploadTest, ATickStopsItsTimerSoPassesNeverOverlap) {
  // The first request waits at one gate and later ones at the other, so opening the first does not
  // release the second pass.
  server.Handle("POST", "/", [this](const auto&, httplib::Response& response) {
    (++served == 1 ? gate : secondGate).Wait();
    response.status = 200;
  });
  WriteEvents(1);
  // The held pass outlasts several intervals of the manual clock; the sender must not time out.
  auto manager = Make<EventSynchronizationManager>(std::chrono::hours(1));
  manager->StartTimer();
  dispatcher->AdvanceTime(SynchronizationManagerBase::Interval);
  dispatcher->RunUntil([&] { return server.CountRequests("/") == 1; });
  EXPECT_TRUE(manager->IsSending());
  EXPECT_FALSE(manager->IsTimerRunning());

  // Five intervals go by in all while the reply is held, with a Start and a Stop between them, and
  // still no second request may appear.
  dispatcher->AdvanceTime(3 * SynchronizationManagerBase::Interval);
  manager->StartTimer();  // a Start while the pass waits
  dispatcher->AdvanceTime(2 * SynchronizationManagerBase::Interval);
  manager->StopTimer();  // and a Stop
  EXPECT_EQ(server.CountRequests("/"), 1u);

  gate.Open();
  dispatcher->RunUntil([&] { return !manager->IsSending(); });
  EXPECT_TRUE(manager->IsTimerRunning()) << "the pass's end starts the timer again";
  EXPECT_EQ(Events(), 0u);

  WriteEvents(1);
  // The interval counts anew from the end of the pass: one millisecond short of it nothing is
  // sent, and the last millisecond fires the tick.
  dispatcher->AdvanceTime(SynchronizationManagerBase::Interval - 1ms);
  EXPECT_FALSE(manager->IsSending());
  dispatcher->AdvanceTime(1ms);
  // The second reply waits at its gate, so the pass is under way however loaded the machine.
  dispatcher->RunUntil([&] { return server.CountRequests("/") == 2; });
  EXPECT_TRUE(manager->IsSending());
  secondGate.Open();
  dispatcher->RunUntil([&] { return manager->LastTick().IsCompleted(); });
  EXPECT_EQ(server.CountRequests("/"), 2u);
}

TEST_F(UploadTest, AnEmptyStoreOrNoCollectorSendsNothing) {
  auto events = Make<EventSynchronizationManager>();
  auto crashes = Make<CrashSynchronizationManager>();
  events->StartTimer();
  crashes->StartTimer();
  // Both timers run on the one dispatcher clock, so this also lets the crash manager's timer fire.
  Tick(*events);
  EXPECT_TRUE(events->IsTimerRunning());
  EXPECT_TRUE(crashes->IsTimerRunning());

  WriteEvents(1);
  WriteCrashes(1);
  PointCollectorAt("");
  Tick(*events);
  EXPECT_EQ(server.Requests().size(), 0u);
  EXPECT_EQ(Events(), 1u);
  // The count stays at the one report written above, so a pass that sends nothing does not log a
  // failure either.
  EXPECT_EQ(CrashMessages().size(), 1u);
}

TEST_F(UploadTest, AStoreThatFailsEndsThePassAsACrashRow) {
  WriteEvents(1);
  {
    SqliteConnection connection(folders.Local() / "Database" / "logger.db", 100ms);
    // The new table lacks the columns the store asks for, so reading events fails inside SQLite.
    // The crash table is untouched and can take the report.
    connection.Execute(R"(DROP TABLE "Events"; CREATE TABLE "Events" ("Other" TEXT))");
  }
  auto manager = Make<EventSynchronizationManager>();
  manager->StartTimer();
  Tick(*manager);
  EXPECT_EQ(server.Requests().size(), 0u);
  auto crashes = CrashMessages();
  ASSERT_EQ(crashes.size(), 1u);
  EXPECT_NE(crashes[0].find("no such column"), std::string::npos) << crashes[0];
  // The timer has to run again after a failed read too, or one bad pass would end uploading for
  // the rest of the process.
  EXPECT_TRUE(manager->IsTimerRunning());
}

TEST_F(UploadTest, TheProcessUploadIsMadeOnceAndStartedAndStoppedWhole) {
  SynchronizationManager::Stop();
  const auto managers = SynchronizationManager::SynchronizationManagers();
  // The cast gives null for another type, so this fixes the order: events first, crashes second.
  EXPECT_NE(std::dynamic_pointer_cast<EventSynchronizationManager>(managers[0]), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<CrashSynchronizationManager>(managers[1]), nullptr);
  EXPECT_EQ(SynchronizationManager::LogService(), store);
  for (const auto& manager : managers) EXPECT_FALSE(manager->IsTimerRunning());

  SynchronizationManager::Start();
  SynchronizationManager::Start();
  // Shared pointers compare by address, so equality means that the second Start kept the same
  // managers and made no new ones.
  EXPECT_EQ(SynchronizationManager::SynchronizationManagers(), managers);
  for (const auto& manager : managers) EXPECT_TRUE(manager->IsTimerRunning());
  SynchronizationManager::Stop();
  for (const auto& manager : managers) EXPECT_FALSE(manager->IsTimerRunning());
}

}  // namespace
