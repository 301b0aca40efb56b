/*
 * Works out where the application's data, cache and package files live, and wraps those paths as
 * folder or settings objects. The data and cache folders share one rule, DataFolder, followed by
 * Created, so merely asking for the path may create the folder or throw. The package folder is
 * only located. No path is cached here, so a changed environment variable takes effect at the next
 * call.
 */
#include "platform/storage/ApplicationData.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/runtime/Exceptions.h"
#include "platform/storage/ApplicationDataContainer.h"
#include "platform/storage/StorageFolder.h"

namespace Platform::Storage {

namespace {

constexpr const char* AppFolderName = "lumivapro";

// Unset and empty variables look the same to callers, so both fall through to the next choice.
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

std::filesystem::path HomeFolder() {
  if (auto home = Environment("HOME"); !home.empty()) return home;
  // The user database is the fallback when HOME gives nothing; getpwuid returns null when it finds
  // no entry.
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
  throw Runtime::InvalidOperationException("The home folder is unknown: HOME is not set.");
}

// An override, else the XDG base folder (which must be absolute to count), else its default.
std::filesystem::path DataFolder(const char* overrideName, const char* xdgName,
                                 const char* defaultBelowHome) {
  // An override is the final folder: /tmp/x stays /tmp/x, while XDG_DATA_HOME=/tmp/x gives
  // /tmp/x/lumivapro.
  if (auto own = Environment(overrideName); !own.empty()) return std::filesystem::path(own);
  auto xdg = Environment(xdgName);
  std::filesystem::path base =
      !xdg.empty() && xdg.front() == '/' ? std::filesystem::path(xdg) : HomeFolder() / defaultBelowHome;
  return base / AppFolderName;
}

std::filesystem::path Created(std::filesystem::path folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // A folder that already exists is not an error, so repeated calls pass.
  if (error)
    throw Runtime::IOException("Cannot create the folder " + folder.string() + ": " + error.message());
  return folder;
}

std::filesystem::path ExecutableFolder() {
  std::error_code error;
  auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
  // Without a readable /proc/self/exe the working directory stands in for the program's folder.
  if (error) return std::filesystem::current_path();
  return executable.parent_path();
}

}  // namespace

std::filesystem::path ApplicationData::LocalFolderPath() {
  return Created(DataFolder("LUMIVA_DATA_DIR", "XDG_DATA_HOME", ".local/share"));
}

std::filesystem::path ApplicationData::TemporaryFolderPath() {
  return Created(DataFolder("LUMIVA_CACHE_DIR", "XDG_CACHE_HOME", ".cache"));
}

std::filesystem::path ApplicationData::PackageFolderPath() {
  if (auto own = Environment("LUMIVA_PACKAGE_DIR"); !own.empty()) return std::filesystem::path(own);
  const auto program = ExecutableFolder();
  // The build tree keeps the package's files beside the program; an installed tree keeps them in
  // its data folder, found from the program's own folder so that the tree can move as a whole.
  std::error_code error;
  // With the error_code overload a failed check counts as false and does not throw.
  if (auto beside = program / "assets"; std::filesystem::is_directory(beside, error)) return beside;
  // Any ".." in the joined path is resolved as text alone, without touching the disk or requiring
  // the folder to exist.
  return (program / LUMIVA_PACKAGE_FROM_PROGRAM).lexically_normal();
}

std::shared_ptr<StorageFolder> ApplicationData::LocalFolder() {
  return StorageFolder::FromPath(LocalFolderPath());
}

std::shared_ptr<StorageFolder> ApplicationData::TemporaryFolder() {
  return StorageFolder::FromPath(TemporaryFolderPath());
}

std::shared_ptr<StorageFolder> ApplicationData::PackageFolder() {
  return StorageFolder::FromPath(PackageFolderPath());
}

std::filesystem::path ApplicationData::LocalSettingsPath() {
  return LocalFolderPath() / ".settings.json";
}

std::shared_ptr<ApplicationDataContainer> ApplicationData::LocalSettings() {
  return ApplicationDataContainer::OpenRoot(LocalSettingsPath());
}

}  // namespace Platform::Storage
