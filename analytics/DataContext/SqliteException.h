#pragma once

#include <string>

#include "platform/runtime/Exceptions.h"

namespace LumivaPro::Analytics::DataContext {

// A failure reported by SQLite; Code() is its primary result code.
class SqliteException : public Platform::Runtime::Exception {
 public:
  SqliteException(std::string message, int code) : Exception(std::move(message)), code_(code) {}
  int Code() const noexcept { return code_; }
  PLATFORM_EXCEPTION_TYPE_NAME(SqliteException)

 private:
  int code_;
};

// A delete that expected to affect one row affected none: the row was gone. Nothing of the save
// that raised it was kept.
class DbUpdateConcurrencyException : public Platform::Runtime::Exception {
 public:
  using Exception::Exception;
  PLATFORM_EXCEPTION_TYPE_NAME(DbUpdateConcurrencyException)
};

}  // namespace LumivaPro::Analytics::DataContext
