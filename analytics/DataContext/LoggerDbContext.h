#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analytics/Data/Crash.h"
#include "analytics/Data/Event.h"
#include "analytics/DataContext/SqliteConnection.h"
#include "analytics/DataContext/SqliteException.h"

namespace LumivaPro::Analytics::DataContext {

// The event database, kept open from the first call to the object's end. It runs in WAL mode:
// a write appends to the log and takes no lock that readers wait on, and another connection's
// write lock is waited for up to BusyTimeout. Each write is its own transaction, in the log when
// the call returns, so it survives the process being killed at any moment after (the log is not
// synced at every commit: only a power cut can lose the last writes). The two tables are created
// when missing.
// A file deleted or renamed while open is noticed at the next call, which opens the path anew; the
// log and shared-memory files the old connection left under the path go with it, so they never
// attach to the new file.
// A file SQLite finds damaged ("not a database", "malformed", a failed quick check when it is
// opened), on opening or in any later call, is closed and moved aside with its -wal and -shm files
// as "logger.db.corrupt.<n>", a fresh database takes its place, the call is made once more on it, and the change is logged once.
// One caller at a time.
class LoggerDbContext {
 public:
  // How long an operation waits for another connection's write lock.
  static constexpr std::chrono::milliseconds BusyTimeout{10000};

  // `connectionString` is "Data Source=" and the database path, relative to the local folder.
  // Opens nothing yet.
  explicit LoggerDbContext(const std::string& connectionString);
  ~LoggerDbContext();
  LoggerDbContext(const LoggerDbContext&) = delete;
  LoggerDbContext& operator=(const LoggerDbContext&) = delete;

  const std::filesystem::path& File() const { return file_; }

  // The file a connection string names; ArgumentException for any other form.
  static std::filesystem::path DataSourceOf(const std::string& connectionString);

  // Inserts the row and gives it its new Id.
  void AddEvent(Data::Event& item);
  // Inserts the row, gives it its new Id, and drops the oldest crash rows beyond `keepNewest`,
  // all in one transaction.
  void AddCrash(Data::Crash& item, std::size_t keepNewest);

  // The events of the session of the newest row, newest first, at most `limit`.
  std::vector<std::shared_ptr<Data::Event>> NewestSessionEvents(std::size_t limit);
  std::vector<std::shared_ptr<Data::Crash>> Crashes();

  // Deletes the rows by Id, all or none: a row that is gone fails the whole call with
  // DbUpdateConcurrencyException. The number of rows deleted.
  int RemoveEvents(std::span<const std::int32_t> ids);
  int RemoveCrashes(std::span<const std::int32_t> ids);

 private:
  // The open connection; opens the file first when it is closed or has moved.
  SqliteConnection& Connection();
  void Open();
  // Fails with SQLITE_CORRUPT unless SQLite's quick check finds the file sound.
  static void CheckIntegrity(SqliteConnection& connection);
  void Close();
  int Remove(std::string_view deleteById, std::span<const std::int32_t> ids);
  template <class Work>
  auto Recovering(Work work) -> decltype(work());
  void Replace(const SqliteException& damage);

  // A file's identity, to tell the companions this connection made from ones made later.
  struct FileId {
    std::uintmax_t device = 0;
    std::uintmax_t inode = 0;
    bool operator==(const FileId&) const = default;
  };
  static std::optional<FileId> IdentityOf(const std::filesystem::path& file);

  std::filesystem::path file_;
  std::unique_ptr<SqliteConnection> connection_;
  // Prepared once per connection: an event is written far more often than anything else. Goes
  // before the connection does.
  std::unique_ptr<SqliteStatement> insertEvent_;
  std::optional<FileId> wal_;
  std::optional<FileId> shm_;
};

}  // namespace LumivaPro::Analytics::DataContext
