/*
 * Wraps one SQLite handle: opens and configures it, runs SQL, and turns failing result codes into
 * SqliteException. Statements made by Prepare() work on the same handle, and Transaction brackets
 * a group of them between BEGIN and COMMIT or ROLLBACK.
 */
#include "analytics/DataContext/SqliteConnection.h"

#include <sqlite3.h>

#include <string>

#include "analytics/DataContext/SqliteException.h"

namespace LumivaPro::Analytics::DataContext {

SqliteConnection::SqliteConnection(const std::filesystem::path& file, std::chrono::milliseconds busyTimeout) {
  int result = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (result != SQLITE_OK) {
    std::string message = "The database '" + file.string() + "' cannot be opened: " +
                          (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(result));
    // SQLite can hand back a handle even when opening fails, and the destructor does not run for a
    // constructor that throws. The message is copied first because it belongs to the handle.
    sqlite3_close(db_);
    db_ = nullptr;
    // The low byte is the primary code: 266, a read error, becomes 10, SQLITE_IOERR.
    throw SqliteException(std::move(message), result & 0xff);
  }
  sqlite3_extended_result_codes(db_, 0);
  // A double-quoted name that matches no column must fail, not turn into a text.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
  sqlite3_busy_timeout(db_, static_cast<int>(busyTimeout.count()));
}

// The v2 close puts off the real closing until the last remaining statement is finalized.
SqliteConnection::~SqliteConnection() { sqlite3_close_v2(db_); }

void SqliteConnection::Execute(std::string_view sql) {
  char* error = nullptr;
  // The copy supplies the terminating zero that a string_view need not have.
  int result = sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, &error);
  if (result != SQLITE_OK) {
    std::string message = error ? error : sqlite3_errstr(result);
    sqlite3_free(error);
    throw SqliteException(std::move(message), result & 0xff);
  }
}

SqliteStatement SqliteConnection::Prepare(std::string_view sql) { return SqliteStatement(db_, sql); }

int SqliteConnection::Changes() const { return sqlite3_changes(db_); }

std::int64_t SqliteConnection::LastInsertRowId() const { return sqlite3_last_insert_rowid(db_); }

bool SqliteConnection::FileHasMoved() const {
  int moved = 0;
  // A failed query counts as "not moved", so the connection stays in use.
  if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK) return false;
  return moved != 0;
}

// IMMEDIATE takes the write lock at once, so a busy database is waited for here rather than
// failing half-way through the deletes.
SqliteConnection::Transaction::Transaction(SqliteConnection& connection) : connection_(connection) {
  connection_.Execute("BEGIN IMMEDIATE");
}

SqliteConnection::Transaction::~Transaction() {
  if (done_) return;
  try {
    // A destructor must not throw, so a failing rollback is swallowed.
    connection_.Execute("ROLLBACK");
  } catch (...) {
  }
}

void SqliteConnection::Transaction::Commit() {
  connection_.Execute("COMMIT");
  // Set only once COMMIT has succeeded; if it throws, the destructor still rolls back.
  done_ = true;
}

}  // namespace LumivaPro::Analytics::DataContext
