#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/storage/StorageFile.h"
#include "platform/storage/StorageItem.h"

namespace Platform::Storage {

// A folder on disk. Names given to its operations may be relative paths inside it ("a\\b.txt");
// a name that would leave it fails with an argument error (PathResolver). Listings are ordered by
// name. Operations complete before they return (see Stream).
class StorageFolder final : public StorageItem {
 public:
  // A handle on `path`, which is not looked at yet.
  static std::shared_ptr<StorageFolder> FromPath(std::filesystem::path path);
  // The folder at an absolute path; FileNotFoundException when there is none.
  static Threading::Task<std::shared_ptr<StorageFolder>> GetFolderFromPathAsync(std::string path);

  StorageItemTypes ItemType() const override { return StorageItemTypes::Folder; }
  std::string DisplayName() const { return Name(); }

  // The folders of a relative path must exist already.
  Threading::Task<std::shared_ptr<StorageFile>> CreateFileAsync(
      std::string desiredName, CreationCollisionOption option = CreationCollisionOption::FailIfExists);
  // Missing folders of a relative path are created too.
  Threading::Task<std::shared_ptr<StorageFolder>> CreateFolderAsync(
      std::string desiredName, CreationCollisionOption option = CreationCollisionOption::FailIfExists);

  // FileNotFoundException when the item is missing or of the other kind.
  Threading::Task<std::shared_ptr<StorageFile>> GetFileAsync(std::string name);
  Threading::Task<std::shared_ptr<StorageFolder>> GetFolderAsync(std::string name);
  Threading::Task<std::shared_ptr<StorageItem>> GetItemAsync(std::string name);
  // Null when the item is missing.
  Threading::Task<std::shared_ptr<StorageItem>> TryGetItemAsync(std::string name);

  // The items directly inside the folder.
  Threading::Task<std::vector<std::shared_ptr<StorageFile>>> GetFilesAsync();
  Threading::Task<std::vector<std::shared_ptr<StorageFolder>>> GetFoldersAsync();
  Threading::Task<std::vector<std::shared_ptr<StorageItem>>> GetItemsAsync();

  // Deletes the folder with everything in it; refused while a stream holds a file inside.
  Threading::Task<void> DeleteAsync(StorageDeleteOption option = StorageDeleteOption::Default) override;
  Threading::Task<void> RenameAsync(std::string desiredName,
                                    NameCollisionOption option = NameCollisionOption::FailIfExists) override;

 private:
  explicit StorageFolder(std::filesystem::path path) : StorageItem(std::move(path)) {}
  std::shared_ptr<StorageItem> FindItem(const std::string& name) const;
  std::vector<std::shared_ptr<StorageItem>> ListItems() const;
};

}  // namespace Platform::Storage
