/*
 * Supplies one shared settings object and the paths of the local folder and the event database.
 */
#include "shell/AppSettings.h"

#include "platform/storage/ApplicationData.h"

namespace LumivaPro {

// Gives "Data Source=Database/logger.db": the path stays relative here, while DatabaseFullPath
// puts it under the local folder.
AppSettings::AppSettings()
    : sqliteConnectionString_("Data Source=" + std::string(DatabaseFileName)) {}

// Built on the first call; the language makes that first construction thread-safe.
const AppSettings& AppSettings::Current() {
  static const AppSettings current;
  return current;
}

std::shared_ptr<Platform::Storage::ApplicationDataContainer> AppSettings::LocalSettings() const {
  return Platform::Storage::ApplicationData::LocalSettings();
}

std::filesystem::path AppSettings::LocalFolderPath() {
  return Platform::Storage::ApplicationData::LocalFolderPath();
}

std::filesystem::path AppSettings::DatabaseFullPath() {
  return LocalFolderPath() / DatabaseFileName;
}

}  // namespace LumivaPro
