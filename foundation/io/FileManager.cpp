/*
 * Forwards the work of a file handle to VFile and the storage folders. Listing turns each file
 * found into a new handle, and a lookup that fails counts as an empty folder.
 */
#include "foundation/io/FileManager.h"

#include "foundation/io/VFile.h"
#include "platform/runtime/Exceptions.h"
#include "platform/storage/ApplicationData.h"

namespace Quillon::IO {

using Platform::Storage::StorageFile;
using Platform::Threading::Task;

std::string FileManager::FileName() const { return Lumiva::IO::VFile::FileNameOf(filePath_); }

FileManager::Folder FileManager::GetBaseFolder() { return Platform::Storage::ApplicationData::LocalFolder(); }

// The mode is passed on as its number, so CreateNew goes through as 2.
Task<std::shared_ptr<StorageFile>> FileManager::OpenAsStorageFileAsync(FileMode fileMode, Folder store) {
  return Lumiva::IO::VFile::OpenStorageFile(filePath_, static_cast<std::int32_t>(fileMode),
                                            store ? store : GetBaseFolder());
}

Task<std::vector<std::shared_ptr<FileManager>>> FileManager::GetFilesAsync(std::string directoryPath) {
  std::shared_ptr<Platform::Storage::StorageItem> item;
  try {
    item = co_await GetBaseFolder()->TryGetItemAsync(Lumiva::IO::VFile::NormalizedDirectory(directoryPath));
  } catch (...) {
  }
  std::vector<std::shared_ptr<FileManager>> files;
  auto folder = std::dynamic_pointer_cast<Platform::Storage::StorageFolder>(item);
  // The cast gives null both for a null item, as after a failed lookup, and for an item that is
  // not a folder.
  if (!folder) co_return files;
  auto listed = co_await folder->GetFilesAsync();
  for (const auto& file : listed) files.push_back(std::make_shared<FileManager>(file->Path()));
  co_return files;
}

}  // namespace Quillon::IO
