/*
 * Resolves names inside one folder and creates, finds, lists, moves or deletes what they stand
 * for. Names go through Child before they touch the disk. The lookups share FindItem and the
 * listings share ListItems; both follow symbolic links and turn a directory into a StorageFolder
 * and a regular file into a StorageFile. The typed variants then filter by dynamic cast. Handles
 * hold only a path, so nothing is cached between calls.
 */
#include "platform/storage/StorageFolder.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "platform/runtime/Exceptions.h"
#include "platform/storage/Completed.h"
#include "platform/storage/FileErrors.h"
#include "platform/storage/FileOperations.h"
#include "platform/storage/PathResolver.h"

namespace Platform::Storage {

using Threading::Task;
namespace fs = std::filesystem;

namespace {

// A name must name something inside the folder: "" (or "\\") would be the folder itself, and a
// delete or replace through it would take the whole folder.
fs::path Child(const fs::path& folder, const std::string& name) {
  auto relative = PathResolver::Relative(name);
  if (relative.empty()) throw Runtime::ArgumentException("A name is needed.", "name");
  // The slash operator drops the left side when the right side is absolute, so this join depends
  // on Relative returning a relative path.
  return folder / relative;
}

}  // namespace

std::shared_ptr<StorageFolder> StorageFolder::FromPath(fs::path path) {
  return std::shared_ptr<StorageFolder>(new StorageFolder(std::move(path)));
}

Task<std::shared_ptr<StorageFolder>> StorageFolder::GetFolderFromPathAsync(std::string path) {
  return detail::Completed([&] {
    auto full = detail::AbsolutePath(path);
    detail::RequireFolder(full);
    return FromPath(full);
  });
}

Task<std::shared_ptr<StorageFile>> StorageFolder::CreateFileAsync(std::string desiredName,
                                                                  CreationCollisionOption option) {
  return detail::Completed([&] {
    // Checked first so that a missing parent is reported as itself and not as a problem with the
    // new file.
    detail::RequireFolder(path_);
    return StorageFile::FromPath(detail::CreateFile(Child(path_, desiredName), option));
  });
}

Task<std::shared_ptr<StorageFolder>> StorageFolder::CreateFolderAsync(std::string desiredName,
                                                                      CreationCollisionOption option) {
  return detail::Completed([&] {
    // CreateFolder also makes missing folders on the way, so without this check a folder that is
    // gone could come back as a side effect.
    detail::RequireFolder(path_);
    return FromPath(detail::CreateFolder(Child(path_, desiredName), option));
  });
}

// Returns null for a missing item and throws for other failures, such as a folder that may not be
// searched. ENOTDIR counts as missing too: with a file "a.txt", the name "a.txt/b" runs through
// something that is no folder.
std::shared_ptr<StorageItem> StorageFolder::FindItem(const std::string& name) const {
  fs::path full = Child(path_, name);
  struct stat info {};
  if (::stat(full.c_str(), &info) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return nullptr;
    detail::ThrowFileError(errno, full);
  }
  if (S_ISDIR(info.st_mode)) return FromPath(full);
  if (S_ISREG(info.st_mode)) return StorageFile::FromPath(full);
  // Sockets, pipes and devices have no item type, so they are treated as missing.
  return nullptr;
}

Task<std::shared_ptr<StorageFile>> StorageFolder::GetFileAsync(std::string name) {
  return detail::Completed([&] {
    // The cast gives null both for a missing item and for a folder of that name, so the two cases
    // end in the same not-found error.
    auto file = std::dynamic_pointer_cast<StorageFile>(FindItem(name));
    if (!file) detail::ThrowFileError(ENOENT, Child(path_, name));
    return file;
  });
}

Task<std::shared_ptr<StorageFolder>> StorageFolder::GetFolderAsync(std::string name) {
  return detail::Completed([&] {
    auto folder = std::dynamic_pointer_cast<StorageFolder>(FindItem(name));
    if (!folder) detail::ThrowFileError(ENOENT, Child(path_, name));
    return folder;
  });
}

Task<std::shared_ptr<StorageItem>> StorageFolder::GetItemAsync(std::string name) {
  return detail::Completed([&] {
    auto item = FindItem(name);
    if (!item) detail::ThrowFileError(ENOENT, Child(path_, name));
    return item;
  });
}

Task<std::shared_ptr<StorageItem>> StorageFolder::TryGetItemAsync(std::string name) {
  // Only a missing item becomes null; an empty name or a failing lookup still throws.
  return detail::Completed([&] { return FindItem(name); });
}

std::vector<std::shared_ptr<StorageItem>> StorageFolder::ListItems() const {
  detail::RequireFolder(path_);
  std::vector<fs::path> paths;
  std::error_code error;
  // The error_code forms do not throw on a failed step; the loop stops and the check below reports
  // it, so a partial listing is never returned.
  for (fs::directory_iterator it(path_, error), end; !error && it != end; it.increment(error))
    paths.push_back(it->path());
  if (error) detail::ThrowFileError(error.value(), path_);
  // The file system gives entries in no set order. Names are compared as plain strings, so "B"
  // sorts before "a" and "file10" before "file2".
  std::sort(paths.begin(), paths.end(),
            [](const fs::path& a, const fs::path& b) { return a.filename().string() < b.filename().string(); });
  std::vector<std::shared_ptr<StorageItem>> items;
  for (const auto& path : paths) {
    std::error_code statusError;
    // An entry that vanished since the scan, or a link to nothing, gets a status that is neither
    // directory nor regular file and is left out without an error.
    auto status = fs::status(path, statusError);
    if (fs::is_directory(status))
      items.push_back(FromPath(path));
    else if (fs::is_regular_file(status))
      items.push_back(StorageFile::FromPath(path));
  }
  return items;
}

namespace {

// Keeps the items of one kind in the order they came, so the filtered lists stay sorted by name.
template <class T>
std::vector<std::shared_ptr<T>> OfKind(const std::vector<std::shared_ptr<StorageItem>>& items) {
  std::vector<std::shared_ptr<T>> result;
  for (const auto& item : items)
    if (auto typed = std::dynamic_pointer_cast<T>(item)) result.push_back(std::move(typed));
  return result;
}

}  // namespace

Task<std::vector<std::shared_ptr<StorageFile>>> StorageFolder::GetFilesAsync() {
  return detail::Completed([&] { return OfKind<StorageFile>(ListItems()); });
}

Task<std::vector<std::shared_ptr<StorageFolder>>> StorageFolder::GetFoldersAsync() {
  return detail::Completed([&] { return OfKind<StorageFolder>(ListItems()); });
}

Task<std::vector<std::shared_ptr<StorageItem>>> StorageFolder::GetItemsAsync() {
  return detail::Completed([&] { return ListItems(); });
}

Task<void> StorageFolder::DeleteAsync(StorageDeleteOption) {
  return detail::Completed([&] { detail::DeleteFolder(path_); });
}

Task<void> StorageFolder::RenameAsync(std::string desiredName, NameCollisionOption option) {
  return detail::Completed([&] {
    detail::RequireFolder(path_);
    // Both other options are refused before anything on disk changes.
    if (option != NameCollisionOption::FailIfExists)
      throw Runtime::NotSupportedException("A folder is renamed only onto a free name.");
    // The new name is resolved against the parent folder. Handles made earlier for items inside
    // keep their old paths and do not follow the move.
    path_ = detail::MoveItem(path_, Child(path_.parent_path(), desiredName), option);
  });
}

}  // namespace Platform::Storage
