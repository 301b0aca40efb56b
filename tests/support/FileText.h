#pragma once

#include <filesystem>
#include <string>

namespace Lumiva::Testing {

// Writes `text` as the whole file, making its folders first.
void WriteText(const std::filesystem::path& path, const std::string& text);
// The whole file; "" when it cannot be read.
std::string ReadText(const std::filesystem::path& path);

}  // namespace Lumiva::Testing
