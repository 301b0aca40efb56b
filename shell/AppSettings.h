#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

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

  // The application's local folder: LUMIVA_DATA_DIR, else $XDG_DATA_HOME/lumivapro, else
  // ~/.local/share/lumivapro. The storage layer installs its own folder through
  // LocalFolderPathProvider, so that the two never disagree.
  static std::filesystem::path LocalFolderPath();
  // An empty provider restores the rule above.
  static void LocalFolderPathProvider(std::function<std::filesystem::path()> provider);
  // DatabaseFileName under the local folder.
  static std::filesystem::path DatabaseFullPath();

 private:
  AppSettings();
  std::string sqliteConnectionString_;
};

}  // namespace LumivaPro
