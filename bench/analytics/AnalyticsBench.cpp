// Writing usage events to the analytics store, one event per call as the application does, on the
// calling thread alone (threads:1); rates divide by real time.
//
// Anchors in the same run: raw SQLite with the same file settings (WAL, synchronous NORMAL), a
// prepared insert and one transaction per row, which is the same work less the service's JSON and
// checks; and raw SQLite with every row of an iteration in one transaction, which is not the same
// work (one commit for many rows) and says so in its name. Target: an event written in at most
// 100 µs.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "analytics/Services/LogService.h"
#include "tests/analytics/AnalyticsTestSupport.h"

using LumivaPro::Analytics::Services::EventParameters;
using LumivaPro::Analytics::Services::LogService;

namespace {

// A fresh folder per benchmark, removed after it.
class Folder {
 public:
  Folder() {
    char pattern[] = "/tmp/lumiva-analytics-bench-XXXXXX";
    root_ = ::mkdtemp(pattern);
  }
  ~Folder() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  std::filesystem::path Database() const { return root_ / "logger.db"; }

 private:
  std::filesystem::path root_;
};

std::shared_ptr<LogService> NewService(const Folder& folder) {
  return std::make_shared<LogService>("Data Source=" + folder.Database().string(),
                                      std::make_shared<Lumiva::Testing::FixedAnalyticsEnvironment>());
}

void PerEvent(benchmark::State& state, std::int64_t eventsPerIteration) {
  state.SetItemsProcessed(state.iterations() * eventsPerIteration);
  state.counters["per_event"] = benchmark::Counter(static_cast<double>(state.iterations() * eventsPerIteration),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Steady state: the service's connection is open; each call writes one event.
void EventWrite(benchmark::State& state) {
  Folder folder;
  auto service = NewService(folder);
  service->WriteAsync("warm_up", std::nullopt).Result();
  int n = 0;
  for (auto _ : state) service->WriteAsync("editor_tool_used", EventParameters{{"tool", "brush"}, {"n", ++n}}).Result();
  PerEvent(state, 1);
}
BENCHMARK(EventWrite)->Threads(1)->UseRealTime();

// First touch: a new service opens the file (and makes the tables on the first iteration) for its
// first event.
void FirstEventOfAService(benchmark::State& state) {
  Folder folder;
  for (auto _ : state) NewService(folder)->WriteAsync("app_started", std::nullopt).Result();
  PerEvent(state, 1);
}
BENCHMARK(FirstEventOfAService)->Threads(1)->UseRealTime();

// Raw SQLite on a file set up as the service sets it up.
class RawStore {
 public:
  explicit RawStore(const std::filesystem::path& file) {
    sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_exec(db_,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                 R"(CREATE TABLE IF NOT EXISTS "Events" ("Id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "EventJson" TEXT NULL, "IsInstantEvent" INTEGER NOT NULL, "SessionId" TEXT NULL, "Timestamp" TEXT NULL);)",
                 nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db_,
                       R"(INSERT INTO "Events" ("EventJson", "IsInstantEvent", "SessionId", "Timestamp") VALUES (?1, 0, ?2, ?3))",
                       -1, &insert_, nullptr);
  }
  ~RawStore() {
    sqlite3_finalize(insert_);
    sqlite3_close_v2(db_);
  }

  bool Insert(const std::string& json) {
    sqlite3_reset(insert_);
    sqlite3_bind_text(insert_, 1, json.c_str(), static_cast<int>(json.size()), SQLITE_STATIC);
    sqlite3_bind_text(insert_, 2, "1700000000123_wsx64", -1, SQLITE_STATIC);
    sqlite3_bind_text(insert_, 3, "1700000000999", -1, SQLITE_STATIC);
    return sqlite3_step(insert_) == SQLITE_DONE;
  }
  void Execute(const char* sql) { sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
};

const std::string kJson = R"({"event_type":"editor_tool_used","timestamp":1700000000999,"data":{"tool":"brush","n":1}})";

void RawSqliteOneTransactionPerEvent(benchmark::State& state) {
  Folder folder;
  RawStore store(folder.Database());
  for (auto _ : state)
    if (!store.Insert(kJson)) state.SkipWithError("the insert failed");
  PerEvent(state, 1);
}
BENCHMARK(RawSqliteOneTransactionPerEvent)->Threads(1)->UseRealTime();

constexpr std::int64_t kBatch = 1000;

void RawSqliteAllInOneTransaction_not_same_work(benchmark::State& state) {
  Folder folder;
  RawStore store(folder.Database());
  for (auto _ : state) {
    store.Execute("BEGIN");
    for (std::int64_t i = 0; i < kBatch; ++i)
      if (!store.Insert(kJson)) state.SkipWithError("the insert failed");
    store.Execute("COMMIT");
  }
  PerEvent(state, kBatch);
}
BENCHMARK(RawSqliteAllInOneTransaction_not_same_work)->Threads(1)->UseRealTime();

}  // namespace
