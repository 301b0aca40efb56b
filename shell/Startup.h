#pragma once

#include "platform/threading/Task.h"

namespace LumivaPro {

// Makes the file of the local event database, which the analytics store fills with its tables
// on first use.
class Startup final {
 public:
  Startup() = delete;

  static Platform::Threading::Task<void> ConfigureAsync();
  static Platform::Threading::Task<void> EnsureDatabaseAsync();
  // The folder AppSettings::DatabasePath in the local folder, and in it an empty file
  // AppSettings::DatabaseName unless an item of that name is there.
  static Platform::Threading::Task<void> EnsureSQLiteDatabaseAsync();
};

}  // namespace LumivaPro
