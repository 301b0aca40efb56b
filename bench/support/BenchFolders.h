#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace Lumiva::Bench {

// The application's cache and data folders in a fresh folder for the run, removed at exit.
class BenchFolders {
 public:
  BenchFolders() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lumiva-bench-XXXXXX").string();
    root_ = ::mkdtemp(pattern.data());
    ::setenv("LUMIVA_CACHE_DIR", (root_ / "cache").c_str(), 1);
    ::setenv("LUMIVA_DATA_DIR", (root_ / "data").c_str(), 1);
  }
  ~BenchFolders() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  BenchFolders(const BenchFolders&) = delete;
  BenchFolders& operator=(const BenchFolders&) = delete;

  const std::filesystem::path& Root() const { return root_; }

 private:
  std::filesystem::path root_;
};

}  // namespace Lumiva::Bench
