#pragma once

#include <filesystem>
#include <string>

#include "platform/runtime/Object.h"
#include "platform/threading/Task.h"

namespace Platform::Storage {

// What to do when the name of a new file or folder is taken.
enum class CreationCollisionOption { GenerateUniqueName = 0, ReplaceExisting = 1, FailIfExists = 2, OpenIfExists = 3 };
// What to do when the target name of a copy, move or rename is taken.
enum class NameCollisionOption { GenerateUniqueName = 0, ReplaceExisting = 1, FailIfExists = 2 };
// There is no recycle bin here: both delete at once.
enum class StorageDeleteOption { Default = 0, PermanentDelete = 1 };
enum class StorageItemTypes { None = 0, File = 1, Folder = 2 };

// A file or folder named by its real path. Operations look the item up again each time; one that
// is gone fails with FileNotFoundException. A name given to an operation may be a relative path
// with "\" or "/" but never leaves the folder (see PathResolver).
class StorageItem : public Runtime::Object {
 public:
  std::string Name() const { return path_.filename().string(); }
  // The real path, with "/".
  std::string Path() const { return path_.string(); }
  const std::filesystem::path& FullPath() const noexcept { return path_; }
  virtual StorageItemTypes ItemType() const = 0;
  bool IsOfType(StorageItemTypes type) const { return ItemType() == type; }

  virtual Threading::Task<void> DeleteAsync(StorageDeleteOption option = StorageDeleteOption::Default) = 0;
  virtual Threading::Task<void> RenameAsync(std::string desiredName,
                                            NameCollisionOption option = NameCollisionOption::FailIfExists) = 0;

  std::string ToString() const override { return Path(); }

 protected:
  explicit StorageItem(std::filesystem::path path) : path_(std::move(path)) {}
  std::filesystem::path path_;
};

}  // namespace Platform::Storage
