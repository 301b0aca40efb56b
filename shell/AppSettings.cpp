#include "shell/AppSettings.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <vector>

namespace LumivaPro {

namespace {

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir)
    return found->pw_dir;
  return "/";
}

std::filesystem::path DefaultLocalFolder() {
  if (const char* dir = std::getenv("LUMIVA_DATA_DIR"); dir && *dir) return dir;
  // A relative XDG base directory is invalid and ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME");
      xdg && *xdg && std::filesystem::path(xdg).is_absolute())
    return std::filesystem::path(xdg) / "lumivapro";
  return std::filesystem::path(HomeFolder()) / ".local" / "share" / "lumivapro";
}

struct FolderHook {
  std::mutex mutex;
  std::function<std::filesystem::path()> provider;
};

FolderHook& Hook() {
  static FolderHook hook;
  return hook;
}

}  // namespace

AppSettings::AppSettings()
    : sqliteConnectionString_("Data Source=" + std::string(DatabaseFileName)) {}

const AppSettings& AppSettings::Current() {
  static const AppSettings current;
  return current;
}

std::filesystem::path AppSettings::LocalFolderPath() {
  std::function<std::filesystem::path()> provider;
  {
    std::lock_guard lock(Hook().mutex);
    provider = Hook().provider;
  }
  return provider ? provider() : DefaultLocalFolder();
}

void AppSettings::LocalFolderPathProvider(std::function<std::filesystem::path()> provider) {
  std::lock_guard lock(Hook().mutex);
  Hook().provider = std::move(provider);
}

std::filesystem::path AppSettings::DatabaseFullPath() {
  return LocalFolderPath() / DatabaseFileName;
}

}  // namespace LumivaPro
