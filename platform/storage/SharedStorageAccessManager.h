#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/threading/Task.h"

namespace Platform::Storage {

class StorageFile;

// Hands a file to another start of the program by token: AddFile records the file's absolute path
// under a new GUID in a private folder (0700, under $XDG_RUNTIME_DIR, else the temporary folder),
// and RedeemTokenForFileAsync gives the file back. A token is only ever a key: it is never used as
// a path.
class SharedStorageAccessManager {
 public:
  SharedStorageAccessManager() = delete;

  static std::string AddFile(const std::shared_ptr<StorageFile>& file);
  // Fails with an argument error for a token that is not a GUID, and with file-not-found for a
  // token with no record or whose file is no longer a regular file.
  static Threading::Task<std::shared_ptr<StorageFile>> RedeemTokenForFileAsync(std::string token);
  static void RemoveFile(std::string_view token);

  // The folder the records live in, made private on first use.
  static std::filesystem::path RecordFolder();
};

}  // namespace Platform::Storage
