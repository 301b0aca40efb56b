/*
 * Compiles one SQL text, binds values to its parameters, steps through the rows and finalises the
 * statement at the end of its life. Callers bind, call Step until it returns false, and read
 * columns only while its last answer was true; Reset comes before the next round. The connection
 * is borrowed and must outlive the statement.
 */
#include "analytics/DataContext/SqliteStatement.h"

#include <sqlite3.h>

#include "analytics/DataContext/SqliteException.h"

namespace LumivaPro::Analytics::DataContext {

namespace {

void Check(sqlite3* db, int result) {
  // The mask keeps SQLite's primary code: the extended code 2067 (unique constraint) becomes 19
  // (constraint).
  if (result != SQLITE_OK) throw SqliteException(sqlite3_errmsg(db), result & 0xff);
}

}  // namespace

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : db_(db) {
  // The null tail pointer means that only the first statement in the text is compiled.
  Check(db_, sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement_, nullptr));
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(statement_); }

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : db_(other.db_), statement_(std::exchange(other.statement_, nullptr)) {}

SqliteStatement& SqliteStatement::Bind(int index, std::int64_t value) {
  Check(db_, sqlite3_bind_int64(statement_, index, value));
  return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, const std::optional<std::string>& text) {
  if (!text) {
    Check(db_, sqlite3_bind_null(statement_, index));
  } else {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string may end before Step.
    Check(db_, sqlite3_bind_text(statement_, index, text->data(), static_cast<int>(text->size()),
                                 SQLITE_TRANSIENT));
  }
  return *this;
}

bool SqliteStatement::Step() {
  int result = sqlite3_step(statement_);
  if (result == SQLITE_ROW) return true;
  if (result == SQLITE_DONE) return false;
  throw SqliteException(sqlite3_errmsg(db_), result & 0xff);
}

void SqliteStatement::Execute() {
  while (Step()) {
  }
}

void SqliteStatement::Reset() {
  sqlite3_reset(statement_);
  // A reset alone keeps the old bindings, and a parameter not bound again would carry its previous
  // value.
  sqlite3_clear_bindings(statement_);
}

std::int64_t SqliteStatement::Int64(int column) const { return sqlite3_column_int64(statement_, column); }

std::optional<std::string> SqliteStatement::Text(int column) const {
  if (sqlite3_column_type(statement_, column) == SQLITE_NULL) return std::nullopt;
  auto text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  // The byte count is asked for after the text, so it measures the UTF-8 form and keeps embedded
  // zeros.
  return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

}  // namespace LumivaPro::Analytics::DataContext
