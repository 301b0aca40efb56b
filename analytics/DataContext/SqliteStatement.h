#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace LumivaPro::Analytics::DataContext {

// One prepared statement. Parameters are numbered from 1, columns from 0; a null text binds and
// reads as nullopt. Failures raise SqliteException.
class SqliteStatement {
 public:
  SqliteStatement(sqlite3* db, std::string_view sql);
  ~SqliteStatement();
  SqliteStatement(SqliteStatement&& other) noexcept;
  SqliteStatement& operator=(SqliteStatement&&) = delete;
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  SqliteStatement& Bind(int index, std::int64_t value);
  SqliteStatement& Bind(int index, const std::optional<std::string>& text);

  // True while a row is ready to be read; false once the statement is done.
  bool Step();
  // Runs a statement that yields no rows.
  void Execute();
  // Ready to run again with new parameters.
  void Reset();

  std::int64_t Int64(int column) const;
  std::optional<std::string> Text(int column) const;

 private:
  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
};

}  // namespace LumivaPro::Analytics::DataContext
