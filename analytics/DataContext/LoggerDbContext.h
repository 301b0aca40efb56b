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

// The event database for one operation: opened by the constructor, which also creates the two
// tables when they are missing, and closed with the object. Never shared between operations.
// A file SQLite finds damaged ("not a database", "malformed"), on opening or in any later call,
// is moved aside with its -wal and -shm files as "logger.db.corrupt.<n>", a fresh database takes
// its place, the call is made once more on it, and the change is logged once.
class LoggerDbContext {
 public:
  // How long an operation waits for another connection's write lock.
  static constexpr std::chrono::milliseconds BusyTimeout{10000};

  // `connectionString` is "Data Source=" and the database path, relative to the local folder.
  explicit LoggerDbContext(const std::string& connectionString);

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
  void EnsureCreated();
  int Remove(std::string_view deleteById, std::span<const std::int32_t> ids);
  template <class Work>
  auto Recovering(Work work) -> decltype(work());
  void Replace(const SqliteException& damage);

  std::filesystem::path file_;
  std::unique_ptr<SqliteConnection> connection_;
};

}  // namespace LumivaPro::Analytics::DataContext
