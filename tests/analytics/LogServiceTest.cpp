/*
 * Runs LogService against real SQLite files and checks how events and crashes are stored, read
 * back, removed and bounded, and what happens when the file is missing, damaged, empty or deleted
 * while open. A test makes a service through the fixture, awaits its writes on the dispatcher and
 * then looks at the rows, the list of recent events or the file itself. Services made by one test
 * share a single database file, so a second service or a plain SqliteConnection can see what the
 * first one stored. One test starts this program again as a child process, to show that a finished
 * write outlives a killed process.
 */
#include "analytics/Services/LogService.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "analytics/Data/Crash.h"
#include "analytics/Data/Event.h"
#include "analytics/DataContext/SqliteConnection.h"
#include "analytics/DataContext/SqliteException.h"
#include "platform/json/Document.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TextLimit.h"
#include "shell/AppModel.h"
#include "shell/AppSettings.h"
#include "tests/analytics/AnalyticsTestSupport.h"
#include "tests/support/AppFolders.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/DispatcherTest.h"
#include "tests/support/FileText.h"

using LumivaPro::AppSettings;
using LumivaPro::Analytics::Data::Crash;
using LumivaPro::Analytics::Data::Event;
using LumivaPro::Analytics::DataContext::DbUpdateConcurrencyException;
using LumivaPro::Analytics::DataContext::SqliteConnection;
using LumivaPro::Analytics::Services::EventParameters;
using LumivaPro::Analytics::Services::LogService;

namespace {

using Events = std::vector<std::shared_ptr<Event>>;
using Crashes = std::vector<std::shared_ptr<Crash>>;

class LogServiceTest : public Lumiva::Testing::DispatcherTest {
 protected:
  // The service does not create the Database folder itself; without this step every write would
  // fail as it does in AFailingDatabaseFailsTheWriteButKeepsTheRecentItem.
  void SetUp() override {
    DispatcherTest::SetUp();
    clock->SetUtcNow(std::chrono::system_clock::time_point(std::chrono::milliseconds(1700000000123)));
    std::filesystem::create_directories(folders.Local() / "Database");
  }

  // Each call gives a separate service on the same file. Its session id is fixed from the clock
  // and the device id at this moment, so move the clock first if a test needs another session.
  std::shared_ptr<LogService> NewService() {
    return std::make_shared<LogService>(AppSettings::Current().SQLiteConnectionString(), environment);
  }

  // Each write is awaited before the next begins, so the keys rise in the order of the names e0,
  // e1 and so on.
  void WriteEvents(LogService& service, int count) {
    for (int i = 0; i < count; ++i) Await(service.WriteAsync("e" + std::to_string(i), EventParameters{{"n", i}}));
  }

  static std::vector<std::int32_t> Ids(const Events& rows) {
    std::vector<std::int32_t> ids;
    for (const auto& row : rows) ids.push_back(row->Id());
    return ids;
  }

  // Both ends are included and the order is descending, as rows are read: Range(256, 252) gives
  // 256, 255, 254, 253, 252.
  static std::vector<std::int32_t> Range(std::int32_t from, std::int32_t downTo) {
    std::vector<std::int32_t> ids;
    for (auto id = from; id >= downTo; --id) ids.push_back(id);
    return ids;
  }

  std::filesystem::path DatabaseFile() const { return folders.Local() / "Database" / "logger.db"; }

  // A database whose Events table sits on a page of garbage: the file opens and its schema reads,
  // and the first touch of the table reports "malformed". Gives the damaged bytes.
  std::string MalformedDatabase() {
    // The service is a temporary and is gone after this statement. Its connection closes with it,
    // which brings the row from the write-ahead log into the file read next.
    Await(NewService()->WriteAsync("before", std::nullopt));
    std::string bytes = Lumiva::Testing::ReadText(DatabaseFile());
    // Bytes 16 and 17 of an SQLite file hold the page size, high byte first: 0x10 and 0x00 give
    // 256 * 16 + 0 = 4096. The casts keep a byte of 0x80 or more from turning negative. Page 1
    // starts at offset 0, so page 2 starts at exactly one page size.
    const std::size_t pageSize = 256 * static_cast<unsigned char>(bytes.at(16)) + static_cast<unsigned char>(bytes.at(17));
    // The first table made is Events, on page 2.
    bytes.replace(pageSize, pageSize, std::string(pageSize, '\xa5'));
    Lumiva::Testing::WriteText(DatabaseFile(), bytes);
    return bytes;
  }

  // A database of many pages, one page in its middle overwritten with noise: a page that nothing
  // reads while events are added at the end. Gives the damaged bytes.
  std::string NoiseInTheMiddle() {
    {
      auto filling = NewService();
      for (int i = 0; i < 300; ++i)
        Await(filling->WriteAsync("e" + std::to_string(i), EventParameters{{"pad", std::string(200, 'p')}}));
    }
    // The last connection has gone, so everything is in the file itself.
    std::string bytes = Lumiva::Testing::ReadText(DatabaseFile());
    const std::size_t pageSize = 256 * static_cast<unsigned char>(bytes.at(16)) + static_cast<unsigned char>(bytes.at(17));
    // This index counts from zero: a file of 40 pages gives 20, and the noise then covers bytes 20
    // * pageSize up to, but not including, 21 * pageSize.
    const std::size_t middle = bytes.size() / pageSize / 2;
    // Keeps the noise clear of the schema on the first page and the start of the Events table on
    // the second; damage there would be met by ordinary reads, which is the case MalformedDatabase
    // covers.
    EXPECT_GE(middle, 4u);
    // The fixed seed gives the same noise on every run.
    std::mt19937 noise(73);
    for (std::size_t i = pageSize * middle; i < pageSize * (middle + 1); ++i) bytes[i] = static_cast<char>(noise());
    Lumiva::Testing::WriteText(DatabaseFile(), bytes);
    return bytes;
  }

  Lumiva::Testing::AppFolders folders;
  std::shared_ptr<Lumiva::Testing::FixedAnalyticsEnvironment> environment =
      std::make_shared<Lumiva::Testing::FixedAnalyticsEnvironment>();
};

// The clock moves between making the service and writing, so the two times can be told apart: the
// session keeps ...123 from construction, and the event gets ...999 in both its JSON and its
// Timestamp column.
TEST_F(LogServiceTest, AnEventBecomesOneRowOfTheDatabaseFile) {
  auto service = NewService();
  EXPECT_EQ(service->SessionId(), "1700000000123_wsx64-00000000-0000-0000-0000-000000000000");
  clock->SetUtcNow(std::chrono::system_clock::time_point(std::chrono::milliseconds(1700000000999)));
  EXPECT_EQ(Await(service->WriteAsync("home_click_pc", EventParameters{{"sid", "1"}})), 1);
  ASSERT_TRUE(std::filesystem::exists(DatabaseFile()));

  auto rows = Await(service->GetEventsAsync());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]->Id(), 1);
  EXPECT_EQ(rows[0]->EventJson(), R"({"event_type":"home_click_pc","timestamp":1700000000999,"data":{"sid":"1"}})");
  EXPECT_EQ(rows[0]->SessionId(), service->SessionId());
  EXPECT_EQ(rows[0]->Timestamp(), "1700000000999");
  EXPECT_FALSE(rows[0]->IsInstantEvent());
  EXPECT_TRUE(Await(service->GetCrashesAsync()).empty());

  // The schema is the one peers of the file know.
  SqliteConnection connection(DatabaseFile(), std::chrono::milliseconds(100));
  // SQLite keeps the text of each CREATE TABLE statement, so this comparison also notices a
  // changed column order or constraint name. SQLite adds sqlite_sequence by itself for
  // AUTOINCREMENT keys.
  auto schema = connection.Prepare(R"(SELECT name, sql FROM sqlite_master WHERE type = 'table' ORDER BY name)");
  std::vector<std::string> tables;
  while (schema.Step()) tables.push_back(*schema.Text(0) + ": " + *schema.Text(1));
  EXPECT_EQ(tables, (std::vector<std::string>{
                        R"(Crashes: CREATE TABLE "Crashes" ("Id" INTEGER NOT NULL CONSTRAINT "PK_Crashes" PRIMARY KEY AUTOINCREMENT, "CrashJson" TEXT NULL, "SessionId" TEXT NULL, "Timestamp" TEXT NULL))",
                        R"(Events: CREATE TABLE "Events" ("Id" INTEGER NOT NULL CONSTRAINT "PK_Events" PRIMARY KEY AUTOINCREMENT, "EventJson" TEXT NULL, "IsInstantEvent" INTEGER NOT NULL, "SessionId" TEXT NULL, "Timestamp" TEXT NULL))",
                        "sqlite_sequence: CREATE TABLE sqlite_sequence(name,seq)"}));
}

// The first event only makes the tables and uses up key 1. The older session then gets keys 2 to
// 251 and the newer one 252 to 256. The first batch holds just five rows although 250 more are
// waiting, because a batch never mixes sessions; the older rows follow as 100, 100 and 50.
TEST_F(LogServiceTest, EventsComeOutByNewestSessionNewestFirstAHundredAtATime) {
  auto newer = NewService();
  WriteEvents(*newer, 1);
  // An earlier run's rows, in one transaction: a write per row would only make the test slow.
  {
    SqliteConnection connection(DatabaseFile(), std::chrono::milliseconds(100));
    connection.Execute(R"(DELETE FROM "Events")");
    SqliteConnection::Transaction transaction(connection);
    auto insert = connection.Prepare(R"(INSERT INTO "Events" ("EventJson", "IsInstantEvent", "SessionId", "Timestamp") VALUES ('{}', 0, 'older', '1'))");
    for (int i = 0; i < 250; ++i) {
      // A prepared statement that has run must be reset before it can run again.
      insert.Reset();
      insert.Execute();
    }
    transaction.Commit();
  }
  WriteEvents(*newer, 5);

  std::vector<std::vector<std::int32_t>> batches;
  // Reading does not move on by itself. Removing the rows is what brings up the next batch;
  // without it the same rows would come back and the loop would not end.
  for (auto rows = Await(newer->GetEventsAsync()); !rows.empty(); rows = Await(newer->GetEventsAsync())) {
    batches.push_back(Ids(rows));
    EXPECT_EQ(Await(newer->RemoveAsync(rows)), static_cast<int>(rows.size()));
  }
  EXPECT_EQ(batches, (std::vector<std::vector<std::int32_t>>{Range(256, 252), Range(251, 152), Range(151, 52), Range(51, 2)}));

  // Keys only grow, also after every row is gone.
  WriteEvents(*newer, 1);
  EXPECT_EQ(Ids(Await(newer->GetEventsAsync())), std::vector<std::int32_t>{257});
}

// The rows are read as keys 3, 2, 1, so rows[1] is key 2. Once that is gone, removing all three
// must fail and leave 3 and 1 in place, not delete the ones that still exist.
TEST_F(LogServiceTest, RemovingIsAllOrNothing) {
  auto service = NewService();
  WriteEvents(*service, 3);
  auto rows = Await(service->GetEventsAsync());
  EXPECT_EQ(Await(service->RemoveAsync(rows[1])), 1);

  EXPECT_THROW(Await(service->RemoveAsync(rows)), DbUpdateConcurrencyException);
  EXPECT_EQ(Ids(Await(service->GetEventsAsync())), (std::vector<std::int32_t>{3, 1}));
  EXPECT_THROW(Await(service->RemoveAsync(rows[1])), DbUpdateConcurrencyException);
  EXPECT_EQ(Await(service->RemoveAsync(Events{})), 0);

  // Rows made by hand count by their key alone.
  auto byHand = std::make_shared<Event>("ignored", "other", "0", true);
  byHand->Id(3);
  EXPECT_EQ(Await(service->RemoveAsync(Events{byHand})), 1);

  Await(service->WriteAsync(std::make_exception_ptr(Platform::Runtime::FormatException("bad"))));
  auto crashes = Await(service->GetCrashesAsync());
  ASSERT_EQ(crashes.size(), 1u);
  // The same row is given twice: the first delete finds it and the second finds nothing, which
  // fails the whole call.
  EXPECT_THROW(Await(service->RemoveAsync(Crashes{crashes[0], crashes[0]})), DbUpdateConcurrencyException);
  EXPECT_EQ(Await(service->GetCrashesAsync()).size(), 1u) << "the first delete was rolled back";
}

// Eleven events are written, e0 to e10, and the list keeps ten with the oldest first, so e0 has
// dropped out. The exception carries another one inside it, each with a token in its message, to
// show that both levels are scrubbed.
TEST_F(LogServiceTest, ACrashReportCarriesTheLastTenEventsAndTheScrubbedMessages) {
  auto service = NewService();
  WriteEvents(*service, 11);
  auto recent = service->RecentEvents();
  ASSERT_EQ(recent.size(), 10u);
  EXPECT_NE(recent.front().find(R"("event_type":"e1")"), std::string::npos);
  EXPECT_NE(recent.back().find(R"("event_type":"e10")"), std::string::npos);

  clock->SetUtcNow(std::chrono::system_clock::time_point(std::chrono::milliseconds(1700000000777)));
  auto inner = std::make_exception_ptr(Platform::Runtime::InvalidOperationException(
      "GET https://api.example/me?access_token=SECRET1&x=1 failed"));
  auto outer = std::make_exception_ptr(Platform::Runtime::HttpRequestException("Authorization: Bearer SECRET2 refused", 401, inner));
  EXPECT_EQ(Await(service->WriteAsync(outer)), 1);

  auto crashes = Await(service->GetCrashesAsync());
  ASSERT_EQ(crashes.size(), 1u);
  EXPECT_EQ(crashes[0]->SessionId(), service->SessionId());
  EXPECT_EQ(crashes[0]->Timestamp(), "1700000000777");
  const std::string report = *crashes[0]->CrashJson();
  EXPECT_EQ(report.find("SECRET"), std::string::npos) << report;
  auto document = Platform::Json::Document::Parse(report);
  auto root = document.Root();
  // The session is named in the row's own column, while the report's session_id member stays
  // empty.
  EXPECT_EQ(root.Find("session_id")->GetString(), "");
  // The type name appears for the outer exception only; the inner message follows on a line of its
  // own. Just the token values are replaced, so the &x=1 after the first one is kept.
  EXPECT_EQ(root.Find("exception")->GetString(),
            "HttpRequestException  Authorization: Bearer *** refused\r\nGET https://api.example/me?access_token=***&x=1 failed");
  EXPECT_EQ(root.Find("message")->GetString(), "Authorization: Bearer *** refused");
  EXPECT_EQ(root.Find("stacktrace")->GetString(), "");
  EXPECT_TRUE(root.Find("is_handled")->GetBool());
  auto lastEvents = root.Find("last_events");
  ASSERT_EQ(lastEvents->Size(), 10u);
  for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(lastEvents->At(i).ToJson(), recent[i]);
  EXPECT_EQ(service->RecentEvents(), recent) << "a crash changes nothing of the list";

  // A null exception pointer is accepted: it writes nothing and reports zero rows.
  EXPECT_EQ(Await(service->WriteAsync(std::exception_ptr())), 0);
  EXPECT_EQ(Await(service->GetCrashesAsync()).size(), 1u);
}

TEST_F(LogServiceTest, CrashRowsAreBounded) {
  auto service = NewService();
  // Five rows too many push out keys 1 to 5, so the lowest key left is 6.
  for (std::size_t i = 0; i < LogService::MaxCrashRows + 5; ++i)
    Await(service->WriteAsync(std::make_exception_ptr(Platform::Runtime::Exception("n" + std::to_string(i)))));
  auto crashes = Await(service->GetCrashesAsync());
  ASSERT_EQ(crashes.size(), LogService::MaxCrashRows);
  std::int32_t lowest = crashes[0]->Id();
  for (const auto& crash : crashes) lowest = std::min(lowest, crash->Id());
  EXPECT_EQ(lowest, 6) << "the oldest went first";
}

// One long reply quoted in an error must not make a report of megabytes.
TEST_F(LogServiceTest, AVeryLongMessageIsStoredCutToTheLoggedLimit) {
  using Platform::Runtime::TextLimit;
  auto service = NewService();
  Await(service->WriteAsync(std::make_exception_ptr(Platform::Runtime::Exception(std::string(1 << 20, 'm')))));
  auto crashes = Await(service->GetCrashesAsync());
  ASSERT_EQ(crashes.size(), 1u);
  const std::string json = crashes[0]->CrashJson().value_or("");
  // The message appears twice in a report, under exception and under message. Two cut copies and
  // the remaining members must therefore fit into three times the limit.
  EXPECT_LT(json.size(), 3 * TextLimit::LoggedBytes);
  // The run of m may fall up to 100 short of the limit, which leaves room for other text counted
  // within it. The next check makes sure that no run goes past the limit.
  EXPECT_NE(json.find(std::string(TextLimit::LoggedBytes - 100, 'm')), std::string::npos);
  EXPECT_EQ(json.find(std::string(TextLimit::LoggedBytes + 1, 'm')), std::string::npos);
}

TEST_F(LogServiceTest, AFailingDatabaseFailsTheWriteButKeepsTheRecentItem) {
  auto service = NewService();
  std::filesystem::remove_all(folders.Local() / "Database");
  auto write = service->WriteAsync("lost", std::nullopt);
  // RunUntil only drives the write to its end, so the faulted task can be inspected; Await would
  // throw the failure here.
  dispatcher->RunUntil(write);
  EXPECT_TRUE(write.IsFaulted());
  // The item joins the recent list even though its row was never stored, so a later crash report
  // can still show it.
  ASSERT_EQ(service->RecentEvents().size(), 1u);
  EXPECT_EQ(service->RecentEvents()[0], R"({"event_type":"lost","timestamp":1700000000123,"data":{}})");
  EXPECT_FALSE(std::filesystem::exists(DatabaseFile()));
  EXPECT_THROW(Await(service->GetEventsAsync()), LumivaPro::Analytics::DataContext::SqliteException);
}

// One service lives through every case while the file is replaced beneath it. Whether a read or a
// write meets the damage, the call must succeed: the bad file is kept under the next free number
// and a new database is used from then on.
TEST_F(LogServiceTest, ADamagedDatabaseIsMovedAsideWithItsCompanionsAndAFreshOneTakesItsPlace) {
  auto service = NewService();
  Lumiva::Testing::InstallLogService(service);
  const auto folder = folders.Local() / "Database";
  struct Case {
    const char* name;
    std::function<std::string()> damage;  // writes the file, gives the bytes a copy must hold
    bool readFirst;                        // the damage is met by a read rather than a write
  };
  const Case cases[] = {
      {"not a database, met on opening",
       [&] {
         std::string bytes(600, 'x');
         Lumiva::Testing::WriteText(DatabaseFile(), bytes);
         return bytes;
       },
       false},
      {"a malformed table, met by a read", [&] { return MalformedDatabase(); }, true},
      {"a malformed table, met by a write", [&] { return MalformedDatabase(); }, false},
      // Found on opening, before the new event could be added to the damaged file.
      {"a page of noise that nothing reads", [&] { return NoiseInTheMiddle(); }, false},
  };
  int copy = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the database is removed between cases. The numbered copies stay, so each case must pick
    // a new number and leave the earlier copies in place.
    std::filesystem::remove(DatabaseFile());
    std::string damaged = c.damage();
    // The companions are planted after the damage is done, because the damage functions open the
    // database themselves and would run into them.
    Lumiva::Testing::WriteText(folder / "logger.db-wal", "stale wal");
    Lumiva::Testing::WriteText(folder / "logger.db-shm", "stale shm");
    if (c.readFirst) {
      EXPECT_TRUE(Await(service->GetEventsAsync()).empty());
    }
    Await(service->WriteAsync("after", std::nullopt));
    ++copy;

    auto kept = folder / ("logger.db.corrupt." + std::to_string(copy));
    // Compared inside EXPECT_TRUE so that a mismatch does not print whole binary files.
    EXPECT_TRUE(Lumiva::Testing::ReadText(kept) == damaged);
    // Companions left beside the fresh file would be taken as its own.
    for (const char* suffix : {"-wal", "-shm"}) {
      auto companion = DatabaseFile().string() + suffix;
      // A -wal or -shm file may well exist here, since the fresh database makes its own; only the
      // planted text must be gone.
      EXPECT_TRUE(!std::filesystem::exists(companion) || Lumiva::Testing::ReadText(companion).find("stale") == std::string::npos);
    }
    for (int earlier = 1; earlier < copy; ++earlier)
      EXPECT_TRUE(std::filesystem::exists(folder / ("logger.db.corrupt." + std::to_string(earlier))));

    auto events = Await(service->GetEventsAsync());
    // Just the new event is there: rows that could still be read in the damaged file are not
    // carried over.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0]->EventJson().value_or("").find("\"after\""), std::string::npos);
    // Logged once, naming the copy and not what the rows held.
    auto crashes = Await(service->GetCrashesAsync());
    ASSERT_EQ(crashes.size(), 1u);
    EXPECT_NE(crashes[0]->CrashJson().value_or("").find("was damaged"), std::string::npos);
    EXPECT_NE(crashes[0]->CrashJson().value_or("").find(kept.filename().string()), std::string::npos);
  }
  // The service installed above is replaced by an empty collection, so later tests in this process
  // do not find it.
  Platform::Runtime::ServiceCollection none;
  LumivaPro::ServiceLocator::Configure(none);
  LumivaPro::ServiceLocator::DisposeCurrent();
}

// Writes one event in a process of its own and is killed the moment the write has returned; run by
// the test below, skipped otherwise.
TEST(LogServiceChildProcess, WritesAnEventAndIsKilled) {
  // The variable is set only by the parent test, so an ordinary run of the whole program skips
  // this test and does not kill itself.
  const char* database = std::getenv("LUMIVA_KILLED_WRITER_DATABASE");
  if (!database) GTEST_SKIP() << "only as a child process";
  LogService service(std::string("Data Source=") + database, std::make_shared<Lumiva::Testing::FixedAnalyticsEnvironment>());
  auto write = service.WriteAsync("written_before_the_kill", EventParameters{{"n", 1}});
  // There is no dispatcher here to wait with, so the write must already be complete when
  // WriteAsync returns. SIGKILL cannot be caught and no destructor runs, so the connection is
  // never closed in an orderly way.
  if (write.IsCompletedSuccessfully()) std::raise(SIGKILL);
  FAIL() << "the write did not complete";
}

TEST_F(LogServiceTest, AnEventWhoseWriteHasReturnedSurvivesTheProcessBeingKilled) {
  EXPECT_EQ(Lumiva::Testing::RunThisTestProgram("LogServiceChildProcess.*",
                                                {{"LUMIVA_KILLED_WRITER_DATABASE", DatabaseFile().string()}}),
            -1)
      << "the child was killed";
  // Nothing closed the connection, so the row is still only in the log.
  EXPECT_TRUE(std::filesystem::exists(DatabaseFile().string() + "-wal"));

  // A new service on the same file has to recover the row from the log that the child left behind.
  auto rows = Await(NewService()->GetEventsAsync());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_NE(rows[0]->EventJson().value_or("").find(R"("event_type":"written_before_the_kill")"), std::string::npos);
}

// A row with key 1 proves that the file is really new: had the old log been replayed, the three
// earlier rows would be back and the key would be 4.
TEST_F(LogServiceTest, AFileDeletedWhileOpenIsOpenedAnewWithoutItsOldLog) {
  auto service = NewService();
  WriteEvents(*service, 3);
  std::filesystem::remove(DatabaseFile());
  WriteEvents(*service, 1);
  // The old file's rows went with it; the new file holds only what came after.
  auto rows = Await(service->GetEventsAsync());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]->Id(), 1);
  EXPECT_EQ(Await(NewService()->GetEventsAsync()).size(), 1u) << "another connection sees the same file";
}

// SQLite treats a file of zero bytes as a new database, so it must not be taken for damage: no
// copy is set aside and no crash is logged.
TEST_F(LogServiceTest, AnEmptyFileIsUsedAsItIs) {
  Lumiva::Testing::WriteText(DatabaseFile(), "");
  auto service = NewService();
  Await(service->WriteAsync("e", std::nullopt));
  EXPECT_EQ(Await(service->GetEventsAsync()).size(), 1u);
  EXPECT_TRUE(Await(service->GetCrashesAsync()).empty());
  EXPECT_FALSE(std::filesystem::exists(folders.Local() / "Database" / "logger.db.corrupt.1"));
}

// The underscore goes too, not just the id after it.
TEST_F(LogServiceTest, WithoutADeviceIdTheSessionIdIsTheTimeAlone) {
  environment->deviceId.reset();
  EXPECT_EQ(NewService()->SessionId(), "1700000000123");
}

TEST_F(LogServiceTest, TheShellsServiceUsesTheShellsFileAndModel) {
  LogService service;
  auto deviceId = AppModel::AppModel::CurrentModel()->Info()->AppInstanceId();
  // The session id holds the device id in lower case. The cast is needed because tolower is
  // undefined for negative char values.
  for (auto& c : deviceId) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(service.SessionId(), "1700000000123_" + deviceId);
  Await(service.WriteAsync("e", std::nullopt));
  // Ties the path that the fixture builds by hand to the one the settings give; the other tests
  // rely on the two being the same.
  EXPECT_EQ(AppSettings::DatabaseFullPath(), DatabaseFile());
  EXPECT_TRUE(std::filesystem::exists(DatabaseFile()));
}

}  // namespace
