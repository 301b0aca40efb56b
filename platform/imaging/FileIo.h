#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

// File access for the imaging module. Not for use outside it.
namespace Platform::Imaging::Detail {

// The exception for a failed system call on a file: FileNotFoundException, DirectoryNotFoundException,
// UnauthorizedAccessException or IOException, with the system's reason in the message.
[[noreturn]] void ThrowFileError(int error, std::string_view action, const std::filesystem::path& path);

std::vector<std::uint8_t> ReadAllBytes(const std::filesystem::path& path);

}  // namespace Platform::Imaging::Detail
