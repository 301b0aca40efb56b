/*
 * Saves disk-cache entries as JSON metafiles and reads back those that still name an existing
 * content file. Saving serializes a copy of the entry on the pool, makes sure the folder exists
 * and then replaces the file. Reading goes from text to parsed entry, checks the key and content
 * path, tests that the content exists, and only then gives the entry its FilePath. An update uses
 * both paths, as it opens the stored entry before it writes. The member coroutines hold the object
 * by shared pointer until they finish.
 */
#include "foundation/io/MetaFile.h"

#include <exception>

#include "foundation/DebugHelper.h"
#include "foundation/io/VFileJson.h"
#include "platform/json/Json.h"
#include "platform/runtime/Exceptions.h"
#include "platform/security/Guid.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/OpenFileRegistry.h"
#include "platform/storage/PathResolver.h"
#include "platform/storage/StorageFolder.h"

namespace Lumiva::IO {

using Platform::Storage::CreationCollisionOption;
using Platform::Storage::OpenFileRegistry;
using Platform::Storage::StorageFolder;
using Platform::Threading::TaskFactory;
template <class T>
using Task = Platform::Threading::Task<T>;

namespace {

// The content path is read from the folder, so it is trusted only when it names a file of the
// metafile's own folder: a damaged or planted metafile cannot hand out any other file.
bool LiesBeside(const std::string& contentPath, const std::string& metaFilePath) {
  // Both paths must resolve, and their parents must be equal. With cache/a.c76xt as the metafile,
  // cache/b passes and other/b does not; a path that ends in a slash has no file name and fails
  // too.
  auto content = Platform::Storage::PathResolver::TryRelative(contentPath);
  auto meta = Platform::Storage::PathResolver::TryRelative(metaFilePath);
  return content && meta && content->has_filename() && content->parent_path() == meta->parent_path();
}

bool NamesUsableEntry(const MetaFile& entry, const std::string& metaFilePath) {
  // The null tests come first because the later terms dereference the path.
  return entry.Key && entry.CachedFilePath && !entry.CachedFilePath->empty() &&
         *entry.CachedFilePath != MetaFile::DeletedPath && LiesBeside(*entry.CachedFilePath, metaFilePath);
}

// Storage answers at once, so these complete before they return; the reads never create a
// missing file, unlike opening a VFile.
Task<std::string> ReadTextAsync(std::string path) {
  auto file = co_await VFile::GetBaseFolder(path)->GetFileAsync(path).ConfigureAwait(false);
  auto stream = co_await file->OpenReadAsync().ConfigureAwait(false);
  co_return VFileJson::ReadText(stream);
}

Task<std::shared_ptr<StorageFolder>> FolderOf(std::string path) {
  auto base = VFile::GetBaseFolder(path);
  auto directory = VFile::DirectoryOf(path);
  // A path without a directory part lies in the base folder itself, so nothing has to be created.
  if (directory.empty()) return TaskFactory::FromResult(base);
  return base->CreateFolderAsync(directory, CreationCollisionOption::OpenIfExists);
}

// Not a coroutine: a capturing lambda made inside one does not survive GCC 12.
Task<void> ReplaceOnPool(std::string fullPath, std::string text) {
  return TaskFactory::Run([fullPath = std::move(fullPath), text = std::move(text)] {
    // A metafile lost to a power cut only drops its entry: the reader skips it, and the next load
    // removes the content it named. Waiting for the disk would double the time of a re-addition.
    OpenFileRegistry::RunIfNotHeld({fullPath}, [&] {
      Platform::Storage::AtomicFile::Write(fullPath, text, std::nullopt,
                                           Platform::Storage::AtomicFile::Durability::Unflushed);
    });
  });
}

// Replaced whole: a failure on the way cannot leave a cut-off metafile behind.
Task<void> WriteTextReplacingAsync(std::string path, std::string text) {
  // The folder must exist before the replacement is written into it.
  co_await FolderOf(path).ConfigureAwait(false);
  co_await ReplaceOnPool(VFile(path).FileFullPath(), std::move(text)).ConfigureAwait(false);
}

std::shared_ptr<MetaFile> Parse(const std::string& text) {
  // JSON that deserializes to no object gives null, which callers treat as an unusable entry;
  // malformed text throws instead.
  auto parsed = Platform::Json::Deserialize<MetaFile>(text);
  return parsed ? std::make_shared<MetaFile>(std::move(*parsed)) : nullptr;
}

// Not coroutines: a capturing lambda made inside one does not survive GCC 12.
Task<std::string> SerializeOnPool(const MetaFile& entry) {
  // The lambda captures a copy made on the calling thread, so changes to the entry after this call
  // do not reach the pool job.
  return TaskFactory::Run([snapshot = entry] { return Platform::Json::Serialize(snapshot); });
}
Task<std::shared_ptr<MetaFile>> ParseOnPool(std::string text) {
  return TaskFactory::Run([text = std::move(text)] { return Parse(text); });
}

Task<bool> ContentExistsAsync(std::string cachedFilePath) {
  VFile content(std::move(cachedFilePath));
  co_return co_await content.FileExistsAsync().ConfigureAwait(false);
}

Task<std::vector<std::shared_ptr<MetaFile>>> ReadUsableAsync(std::vector<std::string> paths) {
  std::vector<std::shared_ptr<MetaFile>> usable;
  for (const auto& path : paths) {
    std::shared_ptr<MetaFile> entry;
    // The try covers reading and parsing, so a metafile that fails in either is logged and the
    // loop goes on with the next path.
    try {
      std::string text = co_await ReadTextAsync(path).ConfigureAwait(false);
      entry = Parse(text);
    } catch (const std::exception& error) {
      DebugHelper::Log(std::string(error.what()), "GetMetaFiles", path);
      continue;
    }
    if (!entry || !NamesUsableEntry(*entry, path)) continue;
    const bool exists = co_await ContentExistsAsync(*entry->CachedFilePath).ConfigureAwait(false);
    if (!exists) continue;
    // FilePath is not part of the JSON, so it is filled in from where the metafile was found.
    entry->FilePath = path;
    usable.push_back(std::move(entry));
  }
  co_return usable;
}

Task<std::vector<std::shared_ptr<MetaFile>>> ReadUsableOnPool(std::vector<std::string> paths) {
  // ReadUsableAsync takes the list by value, so its coroutine has its own copy and does not depend
  // on the lambda's capture staying alive.
  return TaskFactory::Run([paths = std::move(paths)] { return ReadUsableAsync(paths); });
}

}  // namespace

// The table is built at the first call and shared afterwards. A member left out of it, such as
// FilePath, is neither written nor read.
const Platform::Json::Members<MetaFile>& MetaFile::JsonMembers() {
  // The file format lists the members alphabetically.
  static const auto members = Platform::Json::Members<MetaFile>(Platform::Json::Policy::DataMembers)
                                  .Field("CachedFilePath", &MetaFile::CachedFilePath)
                                  .Field("Key", &MetaFile::Key)
                                  .Field("OriginSources", &MetaFile::OriginSources)
                                  .Field("SystemId", &MetaFile::SystemId)
                                  .Field("Type", &MetaFile::Type);
  return members;
}

// The name must be longer than the extension, so ".c76xt" alone is refused. For "a.c76xt" the
// sizes are 7 and 6, and the comparison starts at position 1.
bool MetaFile::IsMetaFileName(const std::string& fileName) {
  const std::string extension = CacheFileExtenstion;
  return fileName.size() > extension.size() &&
         fileName.compare(fileName.size() - extension.size(), extension.size(), extension) == 0;
}

std::shared_ptr<VFile> MetaFile::CachedFile() const {
  auto file = std::make_shared<VFile>(CachedFilePath.value_or(""));
  file->OriginSources(OriginSources);
  return file;
}

std::chrono::system_clock::time_point MetaFile::CachedFileLastAccsesTime() const {
  // The smallest time point stands for "not loaded yet", the value the field starts with.
  if (lastAccessTime_ == std::chrono::system_clock::time_point::min())
    throw Platform::Runtime::Exception("Info not available, call LoadLastAccessTime");
  return lastAccessTime_;
}

// Self() needs an object already owned by a shared pointer; the coroutine keeps that pointer as
// its parameter, so the caller may let go of the entry.
Task<void> MetaFile::SaveAsync(std::string directory) { return SaveCoreAsync(Self(), std::move(directory)); }

Task<void> MetaFile::SaveCoreAsync(std::shared_ptr<MetaFile> self, std::string directory) {
  // Checked before a name is chosen, so a refused entry keeps a null FilePath.
  if (!self->Key || self->Key->empty() || !self->CachedFilePath || self->CachedFilePath->empty())
    throw Platform::Runtime::Exception("Invalid MetaFile");
  // The name is chosen once and kept even if the write below fails, so a retry uses the same file.
  // Once FilePath is set, `directory` has no effect.
  if (!self->FilePath)
    self->FilePath = VFile::Combine(VFile::NormalizedDirectory(directory),
                            Platform::Security::Guid::NewGuid().ToString() + CacheFileExtenstion);
  std::string text = co_await SerializeOnPool(*self).ConfigureAwait(false);
  co_await WriteTextReplacingAsync(*self->FilePath, std::move(text)).ConfigureAwait(false);
}

Task<void> MetaFile::UpdateFile(std::string directory) { return UpdateCoreAsync(Self(), std::move(directory)); }

Task<void> MetaFile::UpdateCoreAsync(std::shared_ptr<MetaFile> self, std::string directory) {
  const std::string path = self->FilePath.value_or("");
  auto files = co_await VFile::GetFilesAsync(directory).ConfigureAwait(false);
  std::shared_ptr<VFile> found;
  // An entry that was not saved or read has an empty path here. The first file in the folder that
  // matches the path is taken.
  for (const auto& file : files) {
    if (VFile::SamePath(file->FilePath(), path)) {
      found = file;
      break;
    }
  }
  if (!found) throw Platform::Runtime::FileNotFoundException("The metafile is no longer in its folder.", path);
  // The stored entry serves as a check and supplies the path; the text written comes from `self`.
  // As only the stored version is checked, `self` may carry DeletedPath and so mark a usable entry
  // as deleted.
  auto current = co_await OpenMetaFileAsync(found).ConfigureAwait(false);
  if (!current) throw Platform::Runtime::InvalidOperationException("The metafile no longer names a usable entry: " + path);
  std::string text = co_await SerializeOnPool(*self).ConfigureAwait(false);
  co_await WriteTextReplacingAsync(*current->FilePath, std::move(text)).ConfigureAwait(false);
}

Task<void> MetaFile::LoadLastAccessTimeAsync() { return LoadLastAccessTimeCoreAsync(Self()); }

Task<void> MetaFile::LoadLastAccessTimeCoreAsync(std::shared_ptr<MetaFile> self) {
  VFile content(self->CachedFilePath.value_or(""), "");
  // Assigned only once the wait succeeds, so a failed load leaves the earlier time, or the "not
  // loaded" mark, in place.
  self->lastAccessTime_ = co_await content.GetLastAccessTimeAsync().ConfigureAwait(false);
}

// A null result means the metafile was read but its entry is not usable; a failure to read or
// parse it reaches the caller as an error, unlike in GetMetaFiles.
Task<std::shared_ptr<MetaFile>> MetaFile::OpenMetaFileAsync(std::shared_ptr<VFile> file) {
  if (!file) throw Platform::Runtime::ArgumentNullException("file");
  std::string text = co_await ReadTextAsync(file->FilePath()).ConfigureAwait(false);
  auto entry = co_await ParseOnPool(std::move(text)).ConfigureAwait(false);
  if (!entry || !NamesUsableEntry(*entry, file->FilePath())) co_return nullptr;
  const bool exists = co_await ContentExistsAsync(*entry->CachedFilePath).ConfigureAwait(false);
  if (!exists) co_return nullptr;
  entry->FilePath = file->FilePath();
  // The file object's values replace those parsed from the JSON, even where the file object has
  // none.
  entry->SystemId = file->SystemId();
  entry->Type = file->Type();
  entry->OriginSources = file->OriginSources();
  co_return entry;
}

// Names are filtered before any file is opened, so content files in the folder are not read. Each
// path is rebuilt from the normalized folder and the name, and becomes the entry's FilePath.
Task<std::vector<std::shared_ptr<MetaFile>>> MetaFile::GetMetaFiles(std::string directoryPath) {
  const std::string folder = VFile::NormalizedDirectory(directoryPath);
  auto files = co_await VFile::GetFilesAsync(folder).ConfigureAwait(false);
  std::vector<std::string> paths;
  for (const auto& file : files) {
    auto name = file->FileName();
    if (IsMetaFileName(name)) paths.push_back(VFile::Combine(folder, name));
  }
  co_return co_await ReadUsableOnPool(std::move(paths)).ConfigureAwait(false);
}

}  // namespace Lumiva::IO
