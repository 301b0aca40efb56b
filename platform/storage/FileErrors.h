#pragma once

#include <filesystem>
#include <string_view>

namespace Platform::Storage::detail {

// Raises the exception kind callers test for, from an errno value: a missing file or folder as
// FileNotFoundException, a refused access as UnauthorizedAccessException (what an open retries
// on), an existing name as IOException with the platform's collision text, anything else as
// IOException.
[[noreturn]] void ThrowFileError(int error, const std::filesystem::path& path);
// The same kinds for a failed step on a file, named in the message ("Could not write \"…\": …"),
// with a missing folder told apart as DirectoryNotFoundException.
[[noreturn]] void ThrowFileError(int error, std::string_view action, const std::filesystem::path& path);
[[noreturn]] void ThrowNameCollision(const std::filesystem::path& path);
[[noreturn]] void ThrowAccessDenied(const std::filesystem::path& path);

// True for the errno values that mean the file is in use or access was refused.
bool IsAccessDenied(int error) noexcept;

}  // namespace Platform::Storage::detail
