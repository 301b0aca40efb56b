#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace Platform::Storage {
class ApplicationDataContainer;
}

namespace LumivaPro {

// Where the event database lives.
class AppSettings final {
 public:
  static constexpr std::string_view DB_NAME = "logger";
  static constexpr std::string_view DatabasePath = "Database";
  static constexpr std::string_view DatabaseName = "logger.db";
  // Relative to the local folder.
  static constexpr std::string_view DatabaseFileName = "Database/logger.db";

  static const AppSettings& Current();

  // "Data Source=" and DatabaseFileName.
  const std::string& SQLiteConnectionString() const { return sqliteConnectionString_; }

  // The application's own settings go through AppModel::LocalStorageManager, inside this one.
  std::shared_ptr<Platform::Storage::ApplicationDataContainer> LocalSettings() const;

  // The application's local folder, as the storage layer places it (created when missing).
  static std::filesystem::path LocalFolderPath();
  // DatabaseFileName under the local folder.
  static std::filesystem::path DatabaseFullPath();

 private:
  AppSettings();
  std::string sqliteConnectionString_;
};

}  // namespace LumivaPro
