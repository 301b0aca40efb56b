#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "analytics/DataContext/SqliteStatement.h"

namespace LumivaPro::Analytics::DataContext {

// One connection to a database file, closed with the object. The file is created when missing
// (its folder is not). Another connection's lock is waited for up to `busyTimeout`.
class SqliteConnection {
 public:
  SqliteConnection(const std::filesystem::path& file, std::chrono::milliseconds busyTimeout);
  ~SqliteConnection();
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  // Runs statements that yield no rows.
  void Execute(std::string_view sql);
  SqliteStatement Prepare(std::string_view sql);
  // Rows changed by the last insert, update or delete.
  int Changes() const;
  std::int64_t LastInsertRowId() const;
  // True once the file this connection opened was deleted or renamed: its path now names another
  // file or none.
  bool FileHasMoved() const;

  // A write transaction, rolled back unless committed.
  class Transaction {
   public:
    explicit Transaction(SqliteConnection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();

   private:
    SqliteConnection& connection_;
    bool done_ = false;
  };

 private:
  ::sqlite3* db_ = nullptr;
};

}  // namespace LumivaPro::Analytics::DataContext
