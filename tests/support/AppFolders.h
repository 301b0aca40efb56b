#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/TempDirectory.h"

namespace Lumiva::Testing {

// Points the application's local and temporary folders (LUMIVA_DATA_DIR, LUMIVA_CACHE_DIR) at
// fresh folders for the object's lifetime, and puts the environment back afterwards.
class AppFolders {
 public:
  AppFolders();
  ~AppFolders();
  AppFolders(const AppFolders&) = delete;
  AppFolders& operator=(const AppFolders&) = delete;

  const std::filesystem::path& Local() const { return local_.Path(); }
  const std::filesystem::path& Temporary() const { return temporary_.Path(); }

  // Points the local folder below a file, where it cannot be made: settings cannot be opened.
  void BlockLocalFolder();

  // Sets an environment variable until the object goes away (nullopt unsets it).
  void SetEnvironment(const std::string& name, std::optional<std::string> value);

 private:
  TempDirectory local_;
  TempDirectory temporary_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace Lumiva::Testing
