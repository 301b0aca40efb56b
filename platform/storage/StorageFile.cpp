/*
 * Ties a path to the file operations that act on it. The factories make a handle, and each
 * operation hands `path_` to a helper in `detail` that works on the disk, with the body run
 * through `detail::Completed`. The bodies capture `this` and the parameters by reference, so they
 * rely on running before the method returns. `path_` is the only state, and MoveAsync alone
 * changes it here; RenameAsync goes through MoveAsync.
 */
#include "platform/storage/StorageFile.h"

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/StableHash.h"
#include "platform/storage/Completed.h"
#include "platform/storage/FileOperations.h"
#include "platform/storage/PathResolver.h"
#include "platform/storage/StorageFolder.h"
#include "platform/threading/Clock.h"

namespace Platform::Storage {

using Threading::Task;
namespace fs = std::filesystem;

namespace {

// The name must end in a file name. An empty relative path, for example, has none and would stand
// for the folder itself.
fs::path TargetIn(const std::shared_ptr<StorageFolder>& folder, const std::string& name) {
  if (!folder) throw Runtime::ArgumentNullException("destinationFolder");
  if (!PathResolver::Relative(name).has_filename())
    throw Runtime::ArgumentException("A file name is needed.", "desiredNewName");
  return PathResolver::Combine(folder->FullPath(), name);
}

}  // namespace

std::shared_ptr<StorageFile> StorageFile::FromPath(fs::path path) {
  // The constructor is private, so std::make_shared cannot reach it and the object is created with
  // new.
  return std::shared_ptr<StorageFile>(new StorageFile(std::move(path)));
}

Task<std::shared_ptr<StorageFile>> StorageFile::GetFileFromPathAsync(std::string path) {
  return detail::Completed([&] {
    auto full = detail::AbsolutePath(path);
    // FromPath accepts any path, so the check has to come first for a missing file to fail here.
    detail::RequireFile(full);
    return FromPath(full);
  });
}

Task<std::shared_ptr<StorageFile>> StorageFile::GetFileFromApplicationUriAsync(std::string uri) {
  return detail::Completed([&] {
    auto full = PathResolver::FromApplicationUri(uri);
    detail::RequireFile(full);
    return FromPath(full);
  });
}

std::string StorageFile::FolderRelativeId() const {
  // Only the parent folder's path is hashed; the name follows in plain text. "/data/a.txt" gives
  // the hash of "/data", a backslash and "a.txt", so a move or rename changes the id.
  return Runtime::StableHash::Text(path_.parent_path().string()) + "\\" + Name();
}

Task<std::shared_ptr<Stream>> StorageFile::OpenAsync(FileAccessMode access) {
  // The spelled-out return type makes the task carry the base type Stream, whatever pointer type
  // Open returns.
  return detail::Completed([&]() -> std::shared_ptr<Stream> { return FileStream::Open(path_, access); });
}

Task<std::shared_ptr<StorageFile>> StorageFile::CopyAsync(std::shared_ptr<StorageFolder> folder,
                                                          std::string desiredNewName,
                                                          NameCollisionOption option) {
  // The new handle takes the path CopyFile returns, because GenerateUniqueName can lead to another
  // name than the one asked for.
  return detail::Completed([&] { return FromPath(detail::CopyFile(path_, TargetIn(folder, desiredNewName), option)); });
}

Task<void> StorageFile::MoveAsync(std::shared_ptr<StorageFolder> folder, std::string desiredNewName,
                                  NameCollisionOption option) {
  return detail::Completed([&] {
    detail::RequireFile(path_);
    // The assignment happens only once MoveItem has returned, so a failed move leaves this object
    // naming the old place.
    path_ = detail::MoveItem(path_, TargetIn(folder, desiredNewName), option);
  });
}

Task<void> StorageFile::RenameAsync(std::string desiredName, NameCollisionOption option) {
  return MoveAsync(StorageFolder::FromPath(path_.parent_path()), std::move(desiredName), option);
}

Task<void> StorageFile::DeleteAsync(StorageDeleteOption) {
  return detail::Completed([&] { detail::DeleteFile(path_); });
}

Task<BasicProperties> StorageFile::GetBasicPropertiesAsync() {
  return detail::Completed([&] {
    // Gives the usual not-found error before fs::file_size can raise a std::filesystem error for a
    // missing file.
    detail::RequireFile(path_);
    return BasicProperties{static_cast<std::uint64_t>(fs::file_size(path_)), detail::WriteTime(path_)};
  });
}

Task<std::map<std::string, Runtime::Value>> StorageFile::RetrievePropertiesAsync(
    std::vector<std::string> names) {
  return detail::Completed([&] {
    detail::RequireFile(path_);
    std::map<std::string, Runtime::Value> found;
    // A name listed twice fills the same entry again, and an empty list gives an empty map, though
    // the file must still exist.
    for (const auto& name : names) {
      if (name == DateAccessedProperty) found[name] = detail::AccessTime(path_);
      if (name == DateModifiedProperty) found[name] = detail::WriteTime(path_);
    }
    return found;
  });
}

Task<std::chrono::system_clock::time_point> StorageFile::GetDateAccessedAsync() {
  return detail::Completed([&] { return detail::AccessTime(path_); });
}

Task<void> StorageFile::SetDateAccessedAsync(std::chrono::system_clock::time_point time) {
  return detail::Completed([&] { detail::SetAccessTime(path_, time); });
}

Task<void> StorageFile::RecordAccessAsync() {
  return SetDateAccessedAsync(Threading::Clock::Current()->UtcNow());
}

}  // namespace Platform::Storage
