#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

// File access for the imaging module. Not for use outside it.
namespace Platform::Imaging::Detail {

std::vector<std::uint8_t> ReadAllBytes(const std::filesystem::path& path);

}  // namespace Platform::Imaging::Detail
