#include "analytics/DataContext/LoggerDbContext.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <string_view>

#include "analytics/DataContext/SqliteException.h"
#include "platform/runtime/Exceptions.h"
#include "platform/storage/ApplicationData.h"
#include "platform/storage/DamagedFile.h"
#include "shell/LogManager.h"

namespace LumivaPro::Analytics::DataContext {

using Data::Crash;
using Data::Event;

namespace {

constexpr std::string_view kDataSource = "Data Source=";

// IF NOT EXISTS also mends a file that holds only one of the tables; a table that exists is used
// as it is.
constexpr std::string_view kSchema =
    R"(CREATE TABLE IF NOT EXISTS "Events" ("Id" INTEGER NOT NULL CONSTRAINT "PK_Events" PRIMARY KEY AUTOINCREMENT, "EventJson" TEXT NULL, "IsInstantEvent" INTEGER NOT NULL, "SessionId" TEXT NULL, "Timestamp" TEXT NULL);)"
    R"(CREATE TABLE IF NOT EXISTS "Crashes" ("Id" INTEGER NOT NULL CONSTRAINT "PK_Crashes" PRIMARY KEY AUTOINCREMENT, "CrashJson" TEXT NULL, "SessionId" TEXT NULL, "Timestamp" TEXT NULL);)";

std::int32_t IdOf(std::int64_t rowId) { return static_cast<std::int32_t>(rowId); }

}  // namespace

std::filesystem::path LoggerDbContext::DataSourceOf(const std::string& connectionString) {
  std::string_view text = connectionString;
  if (!text.starts_with(kDataSource) || text.size() == kDataSource.size())
    throw Platform::Runtime::ArgumentException("The connection string names no data source.",
                                               "connectionString");
  std::filesystem::path path(text.substr(kDataSource.size()));
  return path.is_absolute() ? path : Platform::Storage::ApplicationData::LocalFolderPath() / path;
}

LoggerDbContext::LoggerDbContext(const std::string& connectionString) : file_(DataSourceOf(connectionString)) {}

LoggerDbContext::~LoggerDbContext() { Close(); }

std::optional<LoggerDbContext::FileId> LoggerDbContext::IdentityOf(const std::filesystem::path& file) {
  struct stat status {};
  if (::stat(file.c_str(), &status) != 0) return std::nullopt;
  return FileId{static_cast<std::uintmax_t>(status.st_dev), static_cast<std::uintmax_t>(status.st_ino)};
}

SqliteConnection& LoggerDbContext::Connection() {
  if (connection_ && connection_->FileHasMoved()) Close();
  if (!connection_) Open();
  return *connection_;
}

void LoggerDbContext::Open() {
  auto connection = std::make_unique<SqliteConnection>(file_, BusyTimeout);
  // Damage on a page that nothing reads yet would otherwise take the events added from now on
  // with it when it is met one day: the file is checked before anything is added.
  CheckIntegrity(*connection);
  // NORMAL syncs the log at checkpoints only: a commit is in the file system when it returns,
  // which a killed process cannot undo.
  connection->Execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
  connection->Execute(kSchema);
  connection_ = std::move(connection);
  wal_ = IdentityOf(file_.string() + "-wal");
  shm_ = IdentityOf(file_.string() + "-shm");
}

void LoggerDbContext::CheckIntegrity(SqliteConnection& connection) {
  auto check = connection.Prepare("PRAGMA quick_check(1)");
  if (check.Step() && check.Text(0) == std::optional<std::string>("ok")) return;
  throw SqliteException("the integrity check found damage", SQLITE_CORRUPT);
}

void LoggerDbContext::Close() {
  if (!connection_) return;
  const bool moved = connection_->FileHasMoved();
  // SQLite leaves the log of a moved file where it was; left there it would be read back into
  // whatever file takes the path next.
  insertEvent_.reset();
  connection_.reset();
  if (!moved) return;
  std::error_code ignored;
  if (wal_ && IdentityOf(file_.string() + "-wal") == wal_) std::filesystem::remove(file_.string() + "-wal", ignored);
  if (shm_ && IdentityOf(file_.string() + "-shm") == shm_) std::filesystem::remove(file_.string() + "-shm", ignored);
}

template <class Work>
auto LoggerDbContext::Recovering(Work work) -> decltype(work()) {
  try {
    return work();
  } catch (const SqliteException& error) {
    if (error.Code() != SQLITE_CORRUPT && error.Code() != SQLITE_NOTADB) throw;
    Replace(error);
  }
  return work();
}

void LoggerDbContext::Replace(const SqliteException& damage) {
  // Closed first: an open connection would keep writing to the file that is moved away.
  insertEvent_.reset();
  connection_.reset();
  static constexpr std::string_view companions[] = {"-wal", "-shm"};
  auto keptAs = Platform::Storage::SetAsideDamagedFile(file_, companions);
  if (!keptAs) {
    // Left in place it would fail every later run the same way.
    std::error_code ignored;
    std::filesystem::remove(file_, ignored);
    for (auto suffix : companions) std::filesystem::remove(file_.string() + std::string(suffix), ignored);
  }
  Open();
  // Logged after the fresh file is ready: the log writes to it.
  LumivaPro::Managers::LogManager::LogError(std::make_exception_ptr(SqliteException(
      "The event database " + file_.filename().string() + " was damaged (" + damage.what() + ") and was replaced" +
          (keptAs ? "; the damaged file was kept as " + keptAs->filename().string() : "; it could not be kept") + ".",
      damage.Code())));
}

void LoggerDbContext::AddEvent(Event& item) {
  return Recovering([&] {
    SqliteConnection& connection = Connection();
    if (!insertEvent_)
      insertEvent_ = std::make_unique<SqliteStatement>(connection.Prepare(
          R"(INSERT INTO "Events" ("EventJson", "IsInstantEvent", "SessionId", "Timestamp") VALUES (?1, ?2, ?3, ?4))"));
    insertEvent_->Reset();
    insertEvent_->Bind(1, item.EventJson())
        .Bind(2, std::int64_t{item.IsInstantEvent() ? 1 : 0})
        .Bind(3, item.SessionId())
        .Bind(4, item.Timestamp())
        .Execute();
    item.Id(IdOf(connection.LastInsertRowId()));
  });
}

void LoggerDbContext::AddCrash(Crash& item, std::size_t keepNewest) {
  return Recovering([&] {
    SqliteConnection& connection = Connection();
    SqliteConnection::Transaction transaction(connection);
    connection.Prepare(R"(INSERT INTO "Crashes" ("CrashJson", "SessionId", "Timestamp") VALUES (?1, ?2, ?3))")
        .Bind(1, item.CrashJson())
        .Bind(2, item.SessionId())
        .Bind(3, item.Timestamp())
        .Execute();
    auto id = IdOf(connection.LastInsertRowId());
    connection.Prepare(R"(DELETE FROM "Crashes" WHERE "Id" NOT IN (SELECT "Id" FROM "Crashes" ORDER BY "Id" DESC LIMIT ?1))")
        .Bind(1, static_cast<std::int64_t>(keepNewest))
        .Execute();
    transaction.Commit();
    item.Id(id);
  });
}

std::vector<std::shared_ptr<Event>> LoggerDbContext::NewestSessionEvents(std::size_t limit) {
  return Recovering([&] {
    SqliteConnection& connection = Connection();
    // IS rather than =: a row without a session still forms a session of its own.
    auto query = connection.Prepare(
        R"(SELECT "Id", "EventJson", "IsInstantEvent", "SessionId", "Timestamp" FROM "Events" )"
        R"(WHERE "SessionId" IS (SELECT "SessionId" FROM "Events" ORDER BY "Id" DESC LIMIT 1) )"
        R"(ORDER BY "Id" DESC LIMIT ?1)");
    query.Bind(1, static_cast<std::int64_t>(limit));
    std::vector<std::shared_ptr<Event>> events;
    while (query.Step()) {
      auto row = std::make_shared<Event>(query.Text(1), query.Text(3), query.Text(4), query.Int64(2) != 0);
      row->Id(IdOf(query.Int64(0)));
      events.push_back(std::move(row));
    }
    return events;
  });
}

std::vector<std::shared_ptr<Crash>> LoggerDbContext::Crashes() {
  return Recovering([&] {
    auto query = Connection().Prepare(R"(SELECT "Id", "CrashJson", "SessionId", "Timestamp" FROM "Crashes")");
    std::vector<std::shared_ptr<Crash>> crashes;
    while (query.Step()) {
      auto row = std::make_shared<Crash>(query.Text(1), query.Text(2), query.Text(3));
      row->Id(IdOf(query.Int64(0)));
      crashes.push_back(std::move(row));
    }
    return crashes;
  });
}

int LoggerDbContext::RemoveEvents(std::span<const std::int32_t> ids) {
  return Remove(R"(DELETE FROM "Events" WHERE "Id" = ?1)", ids);
}

int LoggerDbContext::RemoveCrashes(std::span<const std::int32_t> ids) {
  return Remove(R"(DELETE FROM "Crashes" WHERE "Id" = ?1)", ids);
}

int LoggerDbContext::Remove(std::string_view deleteById, std::span<const std::int32_t> ids) {
  if (ids.empty()) return 0;
  return Recovering([&] {
    SqliteConnection& connection = Connection();
    SqliteConnection::Transaction transaction(connection);
    auto remove = connection.Prepare(deleteById);
    for (auto id : ids) {
      remove.Reset();
      remove.Bind(1, std::int64_t{id}).Execute();
      if (connection.Changes() != 1)
        throw DbUpdateConcurrencyException("The row " + std::to_string(id) +
                                           " to be deleted no longer exists; nothing was deleted.");
    }
    transaction.Commit();
    return static_cast<int>(ids.size());
  });
}

}  // namespace LumivaPro::Analytics::DataContext
