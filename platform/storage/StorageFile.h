#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Value.h"
#include "platform/storage/FileStream.h"
#include "platform/storage/StorageItem.h"

namespace Platform::Storage {

class StorageFolder;

struct BasicProperties {
  std::uint64_t Size = 0;
  std::chrono::system_clock::time_point DateModified;
};

// A file on disk. Operations complete before they return (see Stream).
class StorageFile final : public StorageItem {
 public:
  // The property names RetrievePropertiesAsync knows; their values are time points.
  static constexpr const char* DateAccessedProperty = "System.DateAccessed";
  static constexpr const char* DateModifiedProperty = "System.DateModified";

  // A handle on `path`, which is not looked at yet.
  static std::shared_ptr<StorageFile> FromPath(std::filesystem::path path);
  // The file at an absolute path; FileNotFoundException when there is none.
  static Threading::Task<std::shared_ptr<StorageFile>> GetFileFromPathAsync(std::string path);
  // The file an application URI names (PathResolver); FileNotFoundException when there is none.
  static Threading::Task<std::shared_ptr<StorageFile>> GetFileFromApplicationUriAsync(std::string uri);

  StorageItemTypes ItemType() const override { return StorageItemTypes::File; }
  // The name without its extension.
  std::string DisplayName() const { return path_.stem().string(); }
  // The extension with its dot, in the letter case it is stored in; "" when there is none.
  std::string FileType() const { return path_.extension().string(); }
  // An id of the file that stays the same while the file keeps its folder and name.
  std::string FolderRelativeId() const;

  // A stream at position 0; ReadWrite keeps the content and size.
  Threading::Task<std::shared_ptr<Stream>> OpenAsync(FileAccessMode access);
  Threading::Task<std::shared_ptr<Stream>> OpenReadAsync() { return OpenAsync(FileAccessMode::Read); }

  // `desiredNewName` may be a relative path inside `folder`; its folders must exist.
  Threading::Task<std::shared_ptr<StorageFile>> CopyAsync(
      std::shared_ptr<StorageFolder> folder, std::string desiredNewName,
      NameCollisionOption option = NameCollisionOption::FailIfExists);
  // Afterwards this object names the file at its new place.
  Threading::Task<void> MoveAsync(std::shared_ptr<StorageFolder> folder, std::string desiredNewName,
                                  NameCollisionOption option = NameCollisionOption::FailIfExists);
  Threading::Task<void> RenameAsync(std::string desiredName,
                                    NameCollisionOption option = NameCollisionOption::FailIfExists) override;
  Threading::Task<void> DeleteAsync(StorageDeleteOption option = StorageDeleteOption::Default) override;

  Threading::Task<BasicProperties> GetBasicPropertiesAsync();
  // The named properties the file has; unknown names are left out.
  Threading::Task<std::map<std::string, Runtime::Value>> RetrievePropertiesAsync(
      std::vector<std::string> names);

  // The last access time the file system keeps. Linux updates it lazily (relatime), so code that
  // orders files by use records each use with RecordAccessAsync.
  Threading::Task<std::chrono::system_clock::time_point> GetDateAccessedAsync();
  Threading::Task<void> SetDateAccessedAsync(std::chrono::system_clock::time_point time);
  // Sets the access time to now on the process clock (Platform::Threading::Clock), which tests
  // replace with a manual one.
  Threading::Task<void> RecordAccessAsync();

 private:
  explicit StorageFile(std::filesystem::path path) : StorageItem(std::move(path)) {}
};

}  // namespace Platform::Storage
