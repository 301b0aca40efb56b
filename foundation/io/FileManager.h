#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Object.h"
#include "platform/storage/StorageFolder.h"
#include "platform/threading/Task.h"

namespace Quillon::IO {

enum class FileMode : std::int32_t { OpenOrCreate = 1, CreateNew = 2, Create = 3, Open = 4 };

// An older file handle: its relative paths always live in the local folder.
class FileManager : public Platform::Runtime::Object {
 public:
  using Folder = std::shared_ptr<Platform::Storage::StorageFolder>;

  explicit FileManager(std::string filePath) : filePath_(std::move(filePath)) {}

  const std::string& FilePath() const { return filePath_; }
  // The last segment; "" for a path that is not valid.
  std::string FileName() const;

  static Folder GetBaseFolder();
  // A package address opens the package file; other modes than 1 to 4 fail with
  // NotSupportedException.
  Platform::Threading::Task<std::shared_ptr<Platform::Storage::StorageFile>> OpenAsStorageFileAsync(
      FileMode fileMode, Folder store = nullptr);
  // The files directly in the folder, each named by its absolute path; none for a missing folder.
  static Platform::Threading::Task<std::vector<std::shared_ptr<FileManager>>> GetFilesAsync(std::string directoryPath);

 private:
  std::string filePath_;
};

}  // namespace Quillon::IO
