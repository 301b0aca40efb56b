/*
 * Makes sure at start-up that the database folder and file exist; the three methods form one
 * chain, and running it again leaves an existing file alone.
 */
#include "shell/Startup.h"

#include "platform/storage/ApplicationData.h"
#include "platform/storage/StorageFolder.h"
#include "shell/AppSettings.h"

namespace LumivaPro {

using Platform::Storage::CreationCollisionOption;

Platform::Threading::Task<void> Startup::ConfigureAsync() { co_await EnsureDatabaseAsync(); }

Platform::Threading::Task<void> Startup::EnsureDatabaseAsync() { co_await EnsureSQLiteDatabaseAsync(); }

Platform::Threading::Task<void> Startup::EnsureSQLiteDatabaseAsync() {
  auto local = Platform::Storage::ApplicationData::LocalFolder();
  auto folder = co_await local->CreateFolderAsync(std::string(AppSettings::DatabasePath), CreationCollisionOption::OpenIfExists);
  auto item = co_await folder->TryGetItemAsync(std::string(AppSettings::DatabaseName));
  // ReplaceExisting does not endanger a database already there, because this call is reached only
  // when the look-up found no item.
  if (!item) co_await folder->CreateFileAsync(std::string(AppSettings::DatabaseName), CreationCollisionOption::ReplaceExisting);
}

}  // namespace LumivaPro
