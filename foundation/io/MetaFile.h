#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/io/VFile.h"
#include "platform/json/Members.h"
#include "platform/runtime/Object.h"
#include "platform/threading/Task.h"

namespace Lumiva::IO {

// One disk-cache entry: the key and where its content lies, kept as a small JSON file beside the
// content file. Nothing else ties a content file to its key. Create with std::make_shared: the
// asynchronous operations keep the object alive while they run.
class MetaFile : public Platform::Runtime::Object {
 public:
  using Text = std::optional<std::string>;
  template <class T>
  using Task = Platform::Threading::Task<T>;

  static constexpr const char* CacheFileExtenstion = ".c76xt";
  // CachedFilePath of a deleted entry.
  static constexpr const char* DeletedPath = "deleted";

  // The stored members.
  Text Key;
  Text SystemId;
  Text Type;
  Text CachedFilePath;
  Text OriginSources;
  // Not stored: the metafile's own relative path, null until the entry is saved or read.
  Text FilePath;

  MetaFile() = default;

  // A new file object for the content file, with the entry's origin sources.
  std::shared_ptr<VFile> CachedFile() const;
  // Fails with "Info not available, call LoadLastAccessTime" until LoadLastAccessTimeAsync succeeds.
  std::chrono::system_clock::time_point CachedFileLastAccsesTime() const;

  // Writes the metafile into `directory`, under a new name at the first save and under the same
  // name afterwards. The file is written beside and renamed over the old one, so a failed save
  // leaves the previous metafile whole. Fails with "Invalid MetaFile" without a key or content path.
  Task<void> SaveAsync(std::string directory);
  // Rewrites the entry's metafile, which must still be in `directory`, usable, and name an
  // existing content file.
  Task<void> UpdateFile(std::string directory);
  // Reads the content file's last access time.
  Task<void> LoadLastAccessTimeAsync();

  // The entry `file` names, or null when it is deleted, has no key or content path, or its
  // content file is gone. Malformed JSON fails.
  static Task<std::shared_ptr<MetaFile>> OpenMetaFileAsync(std::shared_ptr<VFile> file);
  // The usable entries of a cache folder, in the folder's listing order; an empty list for a
  // missing folder. A metafile that cannot be read, is deleted, has no key or names a content
  // file that is gone is left out, so one damaged file cannot stop a cache from loading.
  static Task<std::vector<std::shared_ptr<MetaFile>>> GetMetaFiles(std::string directoryPath);
  // True for a file name with exactly the metafile extension (letter case counts).
  static bool IsMetaFileName(const std::string& fileName);

  static const Platform::Json::Members<MetaFile>& JsonMembers();

 private:
  std::shared_ptr<MetaFile> Self() { return std::static_pointer_cast<MetaFile>(shared_from_this()); }

  static Task<void> SaveCoreAsync(std::shared_ptr<MetaFile> self, std::string directory);
  static Task<void> UpdateCoreAsync(std::shared_ptr<MetaFile> self, std::string directory);
  static Task<void> LoadLastAccessTimeCoreAsync(std::shared_ptr<MetaFile> self);

  std::chrono::system_clock::time_point lastAccessTime_ = std::chrono::system_clock::time_point::min();
};

}  // namespace Lumiva::IO
