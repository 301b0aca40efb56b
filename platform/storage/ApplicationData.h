#pragma once

#include <filesystem>
#include <memory>

namespace Platform::Storage {

class ApplicationDataContainer;
class StorageFolder;

// The application's own folders and its local settings. Every call reads the environment again,
// so a test that points LUMIVA_DATA_DIR, LUMIVA_CACHE_DIR or LUMIVA_PACKAGE_DIR at a fresh folder
// gets that folder from then on. The data folders are created when first asked for.
class ApplicationData {
 public:
  // LUMIVA_DATA_DIR, else $XDG_DATA_HOME/lumivapro, else ~/.local/share/lumivapro.
  static std::filesystem::path LocalFolderPath();
  // LUMIVA_CACHE_DIR, else $XDG_CACHE_HOME/lumivapro, else ~/.cache/lumivapro.
  static std::filesystem::path TemporaryFolderPath();
  // LUMIVA_PACKAGE_DIR, else the "assets" folder beside the executable where there is one (the
  // build tree), else the installed tree's share/lumivapro beside the executable's bin. Never created.
  static std::filesystem::path PackageFolderPath();

  static std::shared_ptr<StorageFolder> LocalFolder();
  static std::shared_ptr<StorageFolder> TemporaryFolder();
  static std::shared_ptr<StorageFolder> PackageFolder();

  // The root container of the local settings (see ApplicationDataContainer).
  static std::shared_ptr<ApplicationDataContainer> LocalSettings();
  // The file the local settings live in.
  static std::filesystem::path LocalSettingsPath();
};

}  // namespace Platform::Storage
