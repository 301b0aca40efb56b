/*
 * Turns stored paths into operations on platform folders and files. An operation usually takes its
 * base folder from the one given at construction or from the path's prefix, looks the storage file
 * up in it, and lets the platform do the work. Opening runs in layers: OpenStorageFile maps the
 * mode to a collision rule, OpenStreamAsync waits for a file held elsewhere, and OpenAsync turns a
 * missing stream into an exception. A successful move rewrites the stored path, on which equality
 * and the hash are built.
 */
#include "foundation/io/VFile.h"

#include <exception>

#include "foundation/DebugHelper.h"
#include "foundation/operation/TaskExtension.h"
#include "platform/runtime/Exceptions.h"
#include "platform/security/Hasher.h"
#include "platform/storage/ApplicationData.h"
#include "platform/storage/PathResolver.h"

namespace Lumiva::IO {

using Platform::Runtime::ArgumentOutOfRangeException;
using Platform::Runtime::UnauthorizedAccessException;
using Platform::Storage::ApplicationData;
using Platform::Storage::CreationCollisionOption;
using Platform::Storage::NameCollisionOption;
using Platform::Storage::PathResolver;
using Platform::Storage::StorageFile;
using Platform::Storage::StorageFolder;
using Platform::Storage::Stream;
using Platform::Threading::CancellationToken;
using Platform::Threading::TaskFactory;

namespace {

bool StartsWith(const std::string& text, std::string_view prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The characters the platform's path functions refuse.
bool IsValidPath(const std::string& path) {
  // Read as unsigned char: where char is signed, the bytes of non-ASCII UTF-8 characters would be
  // negative and fall under the limit of 32.
  for (unsigned char c : path)
    if (c < 32 || c == '"' || c == '<' || c == '>' || c == '|') return false;
  return true;
}

std::size_t LastSeparator(const std::string& path) { return path.find_last_of("\\/"); }

// An empty side adds no separator, so a file without a folder keeps its bare name. "Images" and
// "a.png" give "Images\a.png", and so do "Images\" and "a.png".
std::string Joined(const std::string& directory, const std::string& name) {
  if (directory.empty()) return name;
  if (name.empty()) return directory;
  return IsSeparator(directory.back()) ? directory + name : directory + "\\" + name;
}

// The path of `file` relative to `folder`, in identity form.
std::string RelativeIdentity(const StorageFolder& folder, const StorageFile& file) {
  // Worked out from the two path texts without touching the disk. The callers pass the folder that
  // GetBaseFolder chose, so a VFile built from the result is again relative to its base folder.
  auto relative = file.FullPath().lexically_relative(folder.FullPath());
  return PathResolver::ToIdentitySeparators(relative.string());
}

std::shared_ptr<VFile> FileOf(const std::string& path) { return std::make_shared<VFile>(path, ""); }

}  // namespace

VFile::VFile(std::string filePath, std::string originSources)
    : originSources_(std::move(originSources)), filePath_(std::move(filePath)) {}

VFile::VFile(std::string filePath, Folder folder, std::string photoId, std::string absolutePath,
             std::string originSources)
    : photoId_(std::move(photoId)),
      absolutePathFromComp_(std::move(absolutePath)),
      originSources_(std::move(originSources)),
      filePath_(std::move(filePath)),
      folder_(std::move(folder)) {}

// ---- the path ----

std::string VFile::FileNameOf(const std::string& path) {
  if (!IsValidPath(path)) return {};
  auto separator = LastSeparator(path);
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string VFile::DirectoryOf(const std::string& path) {
  if (!IsValidPath(path)) return {};
  auto separator = LastSeparator(path);
  return separator == std::string::npos ? std::string() : path.substr(0, separator);
}

// Takes the part from the last dot: "a.tar.gz" gives ".gz", while "a." and "a" give nothing. The
// search runs on the file name, so a dot in a folder name does not count.
std::string VFile::FileExtension() const {
  auto name = FileName();
  auto dot = name.rfind('.');
  if (dot == std::string::npos || dot + 1 == name.size()) return {};
  return name.substr(dot);
}

VFile::Folder VFile::GetBaseFolder(const std::string& path) {
  static const std::vector<std::string> TempFolderList = {"Cache", "Temp"};
  for (const auto& prefix : TempFolderList)
    if (StartsWith(path, prefix)) return ApplicationData::TemporaryFolder();
  return ApplicationData::LocalFolder();
}

VFile::Folder VFile::BaseFolder() const { return folder_ ? folder_ : GetBaseFolder(filePath_); }

// Joins with "/" after converting the separators; a path that then begins with "/" is taken as
// absolute, and BaseFolder is not asked.
std::string VFile::FileFullPath() const {
  std::string path = PathResolver::ToOsSeparators(filePath_);
  if (StartsWith(path, "/")) return path;
  return BaseFolder()->Path() + "/" + path;
}

std::string VFile::ToString() const {
  std::string full = FileFullPath();
  return "file:///" + (StartsWith(full, "/") ? full.substr(1) : full);
}

// ---- opening ----

VFile::TaskOf<std::shared_ptr<StorageFile>> VFile::OpenStorageFile(const std::string& path, std::int32_t mode,
                                                                   const Folder& folder) {
  if (StartsWith(path, PackagePrefix)) return StorageFile::GetFileFromApplicationUriAsync(path);
  CreationCollisionOption option;
  switch (static_cast<FileMode>(mode)) {
    case FileMode::OpenOrCreate:
    case FileMode::Open:
      option = CreationCollisionOption::OpenIfExists;
      break;
    case FileMode::CreateNew:
      option = CreationCollisionOption::FailIfExists;
      break;
    case FileMode::Create:
      option = CreationCollisionOption::ReplaceExisting;
      break;
    default:
      // Handed back as a failed task: this method is not a coroutine, so a throw would reach the
      // caller before it has a task to await.
      return TaskFactory::FromException<std::shared_ptr<StorageFile>>(std::make_exception_ptr(
          Platform::Runtime::NotSupportedException(" In Windows Store only OpenOrCreate FileMode is supported")));
  }
  return folder->CreateFileAsync(path, option);
}

VFile::TaskOf<std::shared_ptr<StorageFile>> VFile::OpenAsStorageFileAsync(FileMode fileMode, Folder store) {
  return OpenStorageFile(filePath_, static_cast<std::int32_t>(fileMode), store ? store : BaseFolder());
}

VFile::TaskOf<std::shared_ptr<Stream>> VFile::OpenAsRandomStreamAsync(FileMode fileMode, FileAccess access) {
  std::shared_ptr<StorageFile> file;
  try {
    file = co_await OpenAsStorageFileAsync(fileMode);
  } catch (...) {
    // Null covers each failure to get the storage file, an unsupported mode included. Errors
    // raised by OpenStreamAsync lie outside the try and reach the caller.
    co_return nullptr;
  }
  co_return co_await OpenStreamAsync(std::move(file), access);
}

VFile::TaskOf<std::shared_ptr<Stream>> VFile::OpenStreamAsync(std::shared_ptr<StorageFile> file, FileAccess access) {
  // Only UnauthorizedAccessException is tried again, as the sign of a file held by another stream;
  // other errors leave at once. With 1024 attempts and 30 ms after each, the delays add up to
  // 30.72 seconds before null is returned.
  for (int attempt = 0; attempt < OpenAttempts; ++attempt) {
    Platform::Storage::FileAccessMode mode;
    switch (access) {
      case FileAccess::Read:
        mode = Platform::Storage::FileAccessMode::Read;
        break;
      case FileAccess::Write:
      case FileAccess::ReadWrite:
        mode = Platform::Storage::FileAccessMode::ReadWrite;
        break;
      default:
        throw ArgumentOutOfRangeException("access");
    }
    try {
      co_return co_await file->OpenAsync(mode);
    } catch (const UnauthorizedAccessException& error) {
      DebugHelper::Log(std::string(error.what()), "OpenAsRandomStreamAsync");
    }
    // Placed after the handler because co_await is not allowed inside a catch block.
    co_await TaskFactory::Delay(OpenRetryDelayMs);
  }
  co_return nullptr;
}

VFile::TaskOf<std::shared_ptr<Stream>> VFile::OpenAsync(FileMode mode, FileAccess access) {
  std::string path = filePath_;
  auto stream = co_await OpenAsRandomStreamAsync(mode, access);
  if (!stream) throw Platform::Runtime::IOException("The file could not be opened: " + path);
  co_return stream;
}

VFile::TaskOf<std::shared_ptr<Stream>> VFile::OpenExistingForReadAsync() {
  std::string path = filePath_;
  std::shared_ptr<StorageFile> file;
  if (StartsWith(path, PackagePrefix)) {
    file = co_await StorageFile::GetFileFromApplicationUriAsync(path);
  } else {
    auto folder = BaseFolder();
    // Uses GetFileAsync, not the CreateFileAsync behind OpenStorageFile, which is why a missing
    // file fails here and is not created.
    file = co_await folder->GetFileAsync(path);
  }
  auto stream = co_await OpenStreamAsync(std::move(file), FileAccess::Read);
  if (!stream) throw Platform::Runtime::IOException("The file could not be opened: " + path);
  co_return stream;
}

VFile::TaskOf<std::vector<std::uint8_t>> VFile::ReadFileByBites() {
  auto stream = co_await OpenAsRandomStreamAsync(FileMode::Open, FileAccess::Read);
  if (!stream) throw Platform::Runtime::IOException("The file could not be opened: " + filePath_);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(stream->Size()));
  std::exception_ptr failure;
  try {
    std::size_t done = 0;
    // A read may deliver less than asked, so each pass fills the rest of the buffer. If the stream
    // ends early, `done` stays below the announced size and the vector is cut to it.
    while (done < bytes.size()) {
      std::size_t count = co_await stream->ReadAsync(std::span(bytes).subspan(done));
      if (count == 0) break;
      done += count;
    }
    bytes.resize(done);
  } catch (...) {
    failure = std::current_exception();
  }
  stream->Close();
  if (failure) std::rethrow_exception(failure);
  co_return bytes;
}

// ---- existence and deletion ----

VFile::TaskOf<bool> VFile::FileExistsAsync() {
  try {
    co_await BaseFolder()->GetFileAsync(filePath_);
    co_return true;
  } catch (...) {
    co_return false;
  }
}

VFile::Task VFile::DeleteFileAsync() {
  auto file = co_await BaseFolder()->GetFileAsync(filePath_);
  co_await file->DeleteAsync();
}

// Static, with path and folder taken by value: TryDeleteFileAsync does not await this task, so it
// must not depend on the VFile that started it, which may be gone before the delete ends.
VFile::Task VFile::TryDeleteCore(std::string filePath, Folder folder) {
  try {
    VFile file(filePath);
    if (folder) file.folder_ = folder;
    if (co_await file.FileExistsAsync()) co_await file.DeleteFileAsync();
  } catch (...) {
  }
}

void VFile::TryDeleteFileAsync() { TryDeleteCore(filePath_, folder_); }

// ---- copy and move ----

VFile::TaskOf<std::shared_ptr<VFile>> VFile::CopyFileAsync(std::string destinationFullPath, CancellationToken token) {
  token.ThrowIfCancellationRequested();
  auto source = std::make_shared<VFile>(*this);
  auto destination = std::make_shared<VFile>(destinationFullPath);
  destination->originSources_ = originSources_;
  auto output = co_await destination->OpenAsync(FileMode::Create, FileAccess::Write);
  std::exception_ptr failure;
  // The inner try lets the input be closed after a failed copy. The outer one also catches a
  // source that cannot be opened, because by then the destination exists and must be closed and
  // deleted.
  try {
    auto input = co_await source->OpenAsync(FileMode::Open, FileAccess::Read);
    try {
      co_await Stream::CopyAsync(input, output, CopyBufferSize, token);
    } catch (...) {
      failure = std::current_exception();
    }
    input->Close();
  } catch (...) {
    failure = std::current_exception();
  }
  // Closed before the delete below, which could otherwise meet a file still held open.
  output->Close();
  if (failure) {
    // What was written so far is not a copy.
    destination->TryDeleteFileAsync();
    std::rethrow_exception(failure);
  }
  co_return destination;
}

VFile::TaskOf<std::shared_ptr<VFile>> VFile::CopyFileAsync(std::string destinationPath, std::string photoId,
                                                           std::string absolutePath) {
  auto folder = BaseFolder();
  // No separator is added: for a file "a.png", "Backup\" gives "Backup\a.png", but "Backup" gives
  // "Backupa.png".
  std::string target = destinationPath + FileName();
  auto origin = originSources_;
  auto file = co_await folder->GetFileAsync(filePath_);
  co_await file->CopyAsync(folder, target, NameCollisionOption::ReplaceExisting);
  // Given the folder explicitly, since the file was copied there whatever folder the prefix of
  // `target` would select.
  auto copy = std::make_shared<VFile>(target, folder, photoId, absolutePath);
  copy->originSources_ = origin;
  co_return copy;
}

VFile::Task VFile::MoveFileAsync(std::string destinationFullPath) {
  auto file = co_await BaseFolder()->GetFileAsync(filePath_);
  auto folder = GetBaseFolder(destinationFullPath);
  auto directory = DirectoryOf(destinationFullPath);
  // For "Temp\new\a.png" this opens or creates "Temp\new" in the temporary folder, and the move
  // then needs just the name "a.png". Without a directory part the file goes straight into the
  // base folder.
  if (!directory.empty()) folder = co_await folder->CreateFolderAsync(directory, CreationCollisionOption::OpenIfExists);
  co_await file->MoveAsync(folder, FileNameOf(destinationFullPath), NameCollisionOption::FailIfExists);
  // Changed only after the move has succeeded, so a failed move leaves this object on its old
  // path.
  filePath_ = destinationFullPath;
}

VFile::Task VFile::RenameAsync(std::string name) { return MoveFileAsync(Joined(FileDirectory(), name)); }

// ---- folders ----

std::string VFile::NormalizedDirectory(const std::string& path) {
  // Splitting "Cache\Icons\" gives "Cache\Icons" and an empty name, which Joined leaves out.
  return Joined(DirectoryOf(path), FileNameOf(path));
}

std::string VFile::Combine(const std::string& directory, const std::string& name) { return Joined(directory, name); }

bool VFile::SamePath(const std::string& a, const std::string& b) {
  auto x = Platform::Storage::PathResolver::TryRelative(a);
  auto y = Platform::Storage::PathResolver::TryRelative(b);
  // Both paths must have a relative form; two without one do not count as the same, even when
  // their texts are equal.
  return x && y && *x == *y;
}

VFile::TaskOf<std::vector<std::shared_ptr<VFile>>> VFile::GetFilesAsync(std::string directoryPath) {
  auto base = GetBaseFolder(directoryPath);
  std::shared_ptr<Platform::Storage::StorageItem> item;
  try {
    item = co_await base->TryGetItemAsync(NormalizedDirectory(directoryPath));
  } catch (...) {
  }
  std::vector<std::shared_ptr<VFile>> files;
  // A failed lookup has left `item` null. The cast gives null for that and for an item that is not
  // a folder, and both end in an empty list; errors of the listing itself still reach the caller.
  auto folder = std::dynamic_pointer_cast<StorageFolder>(item);
  if (!folder) co_return files;
  auto listed = co_await folder->GetFilesAsync();
  for (const auto& file : listed) files.push_back(FileOf(RelativeIdentity(*base, *file)));
  co_return files;
}

VFile::TaskOf<std::shared_ptr<VFile>> VFile::GetFile(std::string filePath) {
  try {
    auto base = GetBaseFolder(filePath);
    auto file = co_await base->GetFileAsync(filePath);
    co_return FileOf(RelativeIdentity(*base, *file));
  } catch (...) {
    co_return nullptr;
  }
}

VFile::TaskOf<std::vector<std::string>> VFile::GetFolderByPath(std::string path) {
  // The path is appended to the local folder's path as it stands, so it must begin with a
  // separator; anything else would name a folder beside the local one.
  if (!path.empty() && !IsSeparator(path.front()))
    throw Platform::Runtime::ArgumentException("The path must begin with a separator: " + path, "path");
  auto local = ApplicationData::LocalFolder();
  // The leading separator is dropped because the lookup takes a relative path: "\Images" becomes
  // "Images", while "" and "\" both list the local folder itself.
  std::string relative = path.empty() ? path : path.substr(1);
  auto folder = local;
  if (!relative.empty()) folder = co_await local->GetFolderAsync(relative);
  std::vector<std::string> names;
  auto listed = co_await folder->GetFoldersAsync();
  for (const auto& child : listed) names.push_back(child->DisplayName());
  co_return names;
}

VFile::Task VFile::DeleteDirectoryAsync(std::string dir) {
  auto folder = co_await GetBaseFolder(dir)->GetFolderAsync(dir);
  co_await folder->DeleteAsync(Platform::Storage::StorageDeleteOption::PermanentDelete);
}

VFile::TaskOf<std::shared_ptr<StorageFolder>> VFile::CreateDirectoryAsync(std::string directoryPath,
                                                                         CreationCollisionOption mode) {
  return GetBaseFolder(directoryPath)->CreateFolderAsync(directoryPath, mode);
}

VFile::TaskOf<bool> VFile::DirectoryExcists(std::string directoryPath) {
  try {
    co_await GetBaseFolder(directoryPath)->GetFolderAsync(directoryPath);
    co_return true;
  } catch (...) {
    co_return false;
  }
}

VFile::TaskOf<std::vector<std::shared_ptr<VFile>>> VFile::GetFileNamesAsync(std::string directoryPath,
                                                                           std::string) {
  std::vector<std::shared_ptr<VFile>> files;
  try {
    auto folder = co_await GetBaseFolder(directoryPath)->GetFolderAsync(directoryPath);
    auto listed = co_await folder->GetFilesAsync();
    // Built from the storage file's own path, not from a relative one as in GetFilesAsync. A
    // folder that cannot be opened or listed gives an empty result.
    for (const auto& file : listed) files.push_back(FileOf(file->Path()));
  } catch (...) {
  }
  co_return files;
}

// ---- properties ----

VFile::TaskOf<std::map<std::string, Platform::Runtime::Value>> VFile::GetFilePropertyAsync(std::string property) {
  auto file = co_await BaseFolder()->GetFileAsync(filePath_);
  std::vector<std::string> names{std::move(property)};
  co_return co_await file->RetrievePropertiesAsync(std::move(names));
}

VFile::TaskOf<VFile::TimePoint> VFile::GetLastAccessTimeAsync() {
  auto properties = co_await GetFilePropertyAsync(StorageFile::DateAccessedProperty);
  // The map's at() raises std::out_of_range when the result holds no entry for the property.
  co_return properties.at(StorageFile::DateAccessedProperty).As<TimePoint>();
}

VFile::TaskOf<VFile::TimePoint> VFile::GetLastWriteTimeAsync() {
  throw Platform::Runtime::NotImplementedException("TODO Windows Store Code");
}

// ---- identity ----

bool VFile::Equals(const std::shared_ptr<VFile>& a, const std::shared_ptr<VFile>& b) {
  // With at least one null, the answer is true just when both are null; the dereference below
  // needs two real files.
  if (!a || !b) return !a && !b;
  return *a == *b;
}

bool VFile::Equals(const Platform::Runtime::Object* other) const {
  auto file = dynamic_cast<const VFile*>(other);
  return file && *this == *file;
}

// Uses the path alone, as operator== does, so equal files hash alike. MoveFileAsync changes the
// path and with it the hash, so a file must not be moved while it is a key in a hash container.
std::size_t VFile::GetHashCode() const { return std::hash<std::string>()(filePath_); }

std::string VFile::ComputeSha256Hash(const std::string& rawData) {
  return Platform::Security::Hasher::ComputeHex(Platform::Security::HashAlgorithm::Sha256, rawData);
}

}  // namespace Lumiva::IO
