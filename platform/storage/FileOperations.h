#pragma once

#include <chrono>
#include <filesystem>

#include "platform/storage/StorageItem.h"

// The file-system work behind StorageFile and StorageFolder. Each function honours the share
// rules of OpenFileRegistry and reports failures as FileErrors.h describes.
namespace Platform::Storage::detail {

// Creates the file (its folder must exist); the result is the path it got.
std::filesystem::path CreateFile(const std::filesystem::path& path, CreationCollisionOption option);
// Creates the folder and any missing folders above it; the result is the path it got.
std::filesystem::path CreateFolder(const std::filesystem::path& path, CreationCollisionOption option);

// The copy never shows a partial file under its name: it is written beside it and renamed.
std::filesystem::path CopyFile(const std::filesystem::path& from, const std::filesystem::path& to,
                               NameCollisionOption option);
// Renames where it can; across file systems it copies (durably) and deletes the source.
std::filesystem::path MoveItem(const std::filesystem::path& from, const std::filesystem::path& to,
                               NameCollisionOption option);
void DeleteFile(const std::filesystem::path& path);
void DeleteFolder(const std::filesystem::path& path);

std::chrono::system_clock::time_point AccessTime(const std::filesystem::path& path);
std::chrono::system_clock::time_point WriteTime(const std::filesystem::path& path);
void SetAccessTime(const std::filesystem::path& path, std::chrono::system_clock::time_point time);

// `path` as a path, or an argument error when it is not absolute.
std::filesystem::path AbsolutePath(const std::string& path);

// A missing item fails with FileNotFoundException; one of the other kind too.
void RequireFile(const std::filesystem::path& path);
void RequireFolder(const std::filesystem::path& path);

}  // namespace Platform::Storage::detail
