/*
 * Builds paths from the running executable's own folder, read through Linux's /proc, so the
 * working directory does not matter.
 */
#include "tests/support/SourceTree.h"

namespace Lumiva::Testing {

std::filesystem::path BesideProgram(std::string_view name) {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path() / name;
}

std::filesystem::path SourcePath(std::string_view relative) { return BesideProgram("source") / relative; }

std::filesystem::path GoldenFolder() { return BesideProgram("golden"); }

}  // namespace Lumiva::Testing
