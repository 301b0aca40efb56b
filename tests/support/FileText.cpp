/*
 * Writes and reads whole files in binary mode, so line endings and other bytes pass through
 * unchanged on the way in and out.
 */
#include "tests/support/FileText.h"

#include <fstream>
#include <sstream>

namespace Lumiva::Testing {

void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace Lumiva::Testing
