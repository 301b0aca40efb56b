/*
 * Creates, copies, moves and deletes files and folders under the caller's collision option.
 * Helpers that try a single step return 0 or an errno, so callers can react to a taken name
 * (EEXIST) or another file system (EXDEV) before ThrowFileError turns the rest into exceptions.
 * Copied bytes go to a hidden file in the target's folder that is then renamed into place, so a
 * half-written copy never shows under the target's name. Steps that replace, move or delete an
 * existing item run through OpenFileRegistry with the paths they affect.
 */
#include "platform/storage/FileOperations.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/runtime/Exceptions.h"
#include "platform/storage/FileErrors.h"
#include "platform/storage/FileStream.h"
#include "platform/storage/OpenFileRegistry.h"

namespace Platform::Storage::detail {

namespace fs = std::filesystem;

namespace {

enum class ItemKind { File, Folder };

// "name (2).ext" for files, "name (2)" for folders: the numbering a generated unique name uses.
fs::path Numbered(const fs::path& path, int number, ItemKind kind) {
  // The number goes before the last extension only: "a.tar.gz" becomes "a.tar (2).gz". Dots in a
  // folder name are no extension, so "v1.2" becomes "v1.2 (2)".
  std::string suffix = " (" + std::to_string(number) + ")";
  if (kind == ItemKind::Folder) return path.parent_path() / (path.filename().string() + suffix);
  return path.parent_path() / (path.stem().string() + suffix + path.extension().string());
}

// Tries the plain name, then (2) up to (10000). The attempt creates the item itself, so no other
// process can take a name between finding it free and using it. Only EEXIST moves on to the next
// number.
template <class Attempt>
fs::path FirstFree(const fs::path& path, ItemKind kind, Attempt attempt) {
  for (int number = 1;; ++number) {
    fs::path candidate = number == 1 ? path : Numbered(path, number, kind);
    int error = attempt(candidate);
    if (error == 0) return candidate;
    if (error != EEXIST) ThrowFileError(error, candidate);
    if (number == 10000) ThrowNameCollision(path);
  }
}

bool Exists(const fs::path& path) {
  struct stat info {};
  // lstat does not follow links, so a dangling symbolic link still counts as a taken name.
  return ::lstat(path.c_str(), &info) == 0;
}

// 0 or the errno of creating `path` exclusively.
int CreateExclusive(const fs::path& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  ::close(fd);
  return 0;
}

int MakeFolder(const fs::path& path) { return ::mkdir(path.c_str(), 0777) == 0 ? 0 : errno; }

// Parents that are already there are no error.
void CreateParents(const fs::path& path) {
  std::error_code error;
  fs::create_directories(path.parent_path(), error);
  if (error) ThrowFileError(error.value(), path.parent_path());
}

// Renames without replacing; 0 or the errno.
int RenameNoReplace(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without the flag: the check and the rename are then two steps.
  if (Exists(to)) return EEXIST;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Puts `from` at `to` by rename, under the collision rule; the caller holds the registry. The
// result is 0 or the errno, and `placed` the path it got.
int TryPlace(const fs::path& from, const fs::path& to, NameCollisionOption option, fs::path& placed) {
  if (option == NameCollisionOption::ReplaceExisting) {
    placed = to;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
  }
  for (int number = 1; number <= 10000; ++number) {
    placed = number == 1 ? to : Numbered(to, number, ItemKind::File);
    int error = RenameNoReplace(from, placed);
    // FailIfExists ends after the first name. Otherwise a taken name leads to the next number,
    // while any other error, EXDEV among them, ends the search at once.
    if (error != EEXIST || option == NameCollisionOption::FailIfExists) return error;
  }
  return EEXIST;
}

fs::path Place(const fs::path& from, const fs::path& to, NameCollisionOption option) {
  fs::path placed;
  // After a failure `placed` holds the last name tried, so the message names that one.
  if (int error = TryPlace(from, to, option, placed)) ThrowFileError(error, placed);
  return placed;
}

// Only ReplaceExisting can take an existing file away from someone who has it open; the other
// options never overwrite, so they have no target to check.
std::vector<fs::path> Replaced(const fs::path& to, NameCollisionOption option) {
  if (option == NameCollisionOption::ReplaceExisting) return {to};
  return {};
}

// Hidden, and short whatever the target's name.
std::string TemporaryName() {
  // The process id keeps processes apart, the counter keeps calls within one process apart.
  static std::atomic<unsigned> counter{0};
  return ".part-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
}

void WriteAll(int fd, const std::uint8_t* data, std::size_t size, const fs::path& path) {
  // write() may accept fewer bytes than offered, so the loop continues with the rest. A call
  // interrupted before it wrote anything is repeated.
  while (size > 0) {
    ssize_t count = ::write(fd, data, size);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) ThrowFileError(errno, path);
    data += count;
    size -= static_cast<std::size_t>(count);
  }
}

using Reader = std::function<std::size_t(std::span<std::uint8_t>)>;

// Whether a copy waits until its bytes are on disk.
enum class Durability { Cached, Synced };

// Copies everything `read` gives into a new hidden file beside `target`; the result is that file.
fs::path CopyBeside(const Reader& read, const fs::path& target, Durability durability) {
  // In the target's own folder, so the later rename stays within one file system and cannot fail
  // with EXDEV.
  fs::path temporary = target.parent_path() / TemporaryName();
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) ThrowFileError(errno, temporary);
  try {
    std::vector<std::uint8_t> buffer(1 << 18);
    while (std::size_t count = read(buffer)) WriteAll(fd, buffer.data(), count, temporary);
    if (durability == Durability::Synced && ::fsync(fd) != 0) ThrowFileError(errno, temporary);
    int closed = ::close(fd);
    // Cleared before the result is checked: the handler below would otherwise close the number
    // again, and another thread may have been given it by then.
    fd = -1;
    if (closed != 0) ThrowFileError(errno, temporary);
    return temporary;
  } catch (...) {
    if (fd >= 0) ::close(fd);
    ::unlink(temporary.c_str());
    throw;
  }
}

// Reads a file through a plain descriptor, for use while the registry is held.
class DescriptorReader {
 public:
  explicit DescriptorReader(const fs::path& path) : path_(path), fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    // The destructor does not run when the constructor throws, and here there is no descriptor to
    // close.
    if (fd_ < 0) ThrowFileError(errno, path);
  }
  ~DescriptorReader() { ::close(fd_); }
  DescriptorReader(const DescriptorReader&) = delete;
  DescriptorReader& operator=(const DescriptorReader&) = delete;

  // Gives 0 only at the end of the file, which ends the loop in CopyBeside, provided the buffer is
  // not empty.
  std::size_t operator()(std::span<std::uint8_t> buffer) {
    while (true) {
      ssize_t count = ::read(fd_, buffer.data(), buffer.size());
      if (count < 0 && errno == EINTR) continue;
      if (count < 0) ThrowFileError(errno, path_);
      return static_cast<std::size_t>(count);
    }
  }

 private:
  fs::path path_;
  int fd_;
};

std::chrono::system_clock::time_point FromTimespec(const timespec& time) {
  auto since = std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
  return std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(since));
}

// Follows symbolic links, unlike Exists, so RequireFile and RequireFolder accept a link to an item
// of the right kind.
struct stat StatOf(const fs::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) ThrowFileError(errno, path);
  return info;
}

}  // namespace

fs::path AbsolutePath(const std::string& path) {
  fs::path full(path);
  if (!full.is_absolute()) throw Runtime::ArgumentException("The path must be absolute: " + path, "path");
  return full;
}

void RequireFile(const fs::path& path) {
  if (!S_ISREG(StatOf(path).st_mode))
    throw Runtime::FileNotFoundException("Not a file. Path: " + path.string(), path.string());
}

void RequireFolder(const fs::path& path) {
  if (!S_ISDIR(StatOf(path).st_mode))
    throw Runtime::FileNotFoundException("Not a folder. Path: " + path.string(), path.string());
}

fs::path CreateFile(const fs::path& path, CreationCollisionOption option) {
  switch (option) {
    case CreationCollisionOption::FailIfExists:
      if (int error = CreateExclusive(path)) ThrowFileError(error, path);
      return path;
    case CreationCollisionOption::OpenIfExists:
      // Creation is tried first and its error examined, which leaves no gap between a check and
      // the creation. EEXIST is also what a folder of that name gives, so RequireFile has to rule
      // that out.
      if (int error = CreateExclusive(path); error != 0) {
        if (error != EEXIST) ThrowFileError(error, path);
        RequireFile(path);
      }
      return path;
    case CreationCollisionOption::ReplaceExisting:
      OpenFileRegistry::RunIfNotHeld({path}, [&] {
        // Empties an existing file in place, so it keeps its permission bits and its other hard
        // links; a missing one is created.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0) ThrowFileError(errno, path);
        ::close(fd);
      });
      return path;
    // Any other option takes the first free numbered name, so the returned path can differ from
    // the one asked for.
    default:
      return FirstFree(path, ItemKind::File, CreateExclusive);
  }
}

fs::path CreateFolder(const fs::path& path, CreationCollisionOption option) {
  // Done for every option, whereas CreateFile expects its folder to exist.
  CreateParents(path);
  switch (option) {
    case CreationCollisionOption::OpenIfExists:
      if (int error = MakeFolder(path); error != 0) {
        if (error != EEXIST) ThrowFileError(error, path);
        // mkdir reports EEXIST for a file of that name too, and a file cannot be opened as the
        // folder.
        if (!S_ISDIR(StatOf(path).st_mode)) ThrowNameCollision(path);
      }
      return path;
    case CreationCollisionOption::FailIfExists:
      if (int error = MakeFolder(path)) ThrowFileError(error, path);
      return path;
    case CreationCollisionOption::ReplaceExisting:
      // Whatever stands there, a folder with all its content included, is deleted through the
      // registry before the empty folder is made.
      if (Exists(path)) {
        if (S_ISDIR(StatOf(path).st_mode))
          DeleteFolder(path);
        else
          DeleteFile(path);
      }
      if (int error = MakeFolder(path)) ThrowFileError(error, path);
      return path;
    default:
      return FirstFree(path, ItemKind::Folder, MakeFolder);
  }
}

fs::path CopyFile(const fs::path& from, const fs::path& to, NameCollisionOption option) {
  RequireFile(from);
  // Reading through a stream takes a reader's lease: a file being written cannot be copied.
  auto source = FileStream::Open(from, FileAccessMode::Read);
  // No wait for the disk here: the source stays in place, so the copy is not the only one.
  fs::path temporary = CopyBeside([&](std::span<std::uint8_t> buffer) { return source->Read(buffer); },
                                  to, Durability::Cached);
  // Gives up the reader's lease before the registry is asked about the target. When a file is
  // copied onto itself with ReplaceExisting, that target is the source, and this call's own lease
  // would count against it.
  source->Close();
  try {
    fs::path placed;
    OpenFileRegistry::RunIfNotHeld(Replaced(to, option), [&] { placed = Place(temporary, to, option); });
    return placed;
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
}

fs::path MoveItem(const fs::path& from, const fs::path& to, NameCollisionOption option) {
  fs::path placed;
  // A folder moves by rename alone. The collision option is not consulted: an existing target is
  // always an error, and so is a target on another file system.
  if (S_ISDIR(StatOf(from).st_mode)) {
    OpenFileRegistry::RunIfNoneHeldBelow(from, [&] {
      if (int error = RenameNoReplace(from, to)) ThrowFileError(error, to);
      placed = to;
    });
    return placed;
  }
  auto held = Replaced(to, option);
  // The source is checked as well as a replaced target, since the move takes it away from its old
  // path.
  held.push_back(from);
  OpenFileRegistry::RunIfNotHeld(held, [&] {
    int error = TryPlace(from, to, option, placed);
    if (error == 0) return;
    // EXDEV means that the rename changed nothing, so the source is still whole and can be copied.
    if (error != EXDEV) ThrowFileError(error, placed);
    // Another file system: a durable copy first, so that deleting the source loses nothing.
    fs::path temporary;
    {
      DescriptorReader reader(from);
      // std::function needs a copyable target and DescriptorReader cannot be copied, hence the
      // reference. The reader lives until the copy is done.
      temporary = CopyBeside(std::ref(reader), to, Durability::Synced);
    }
    try {
      // The name search starts again from `to`, now with a file on the target's own file system,
      // so plain renames work.
      placed = Place(temporary, to, option);
    } catch (...) {
      ::unlink(temporary.c_str());
      throw;
    }
    // The source goes last. If this fails the call throws, with the complete copy already at the
    // target and the source still there.
    if (::unlink(from.c_str()) != 0) ThrowFileError(errno, from);
  });
  return placed;
}

void DeleteFile(const fs::path& path) {
  // A symbolic link to a regular file passes this check, but unlink then removes the link and not
  // the file it names.
  RequireFile(path);
  OpenFileRegistry::RunIfNotHeld({path}, [&] {
    if (::unlink(path.c_str()) != 0) ThrowFileError(errno, path);
  });
}

void DeleteFolder(const fs::path& path) {
  RequireFolder(path);
  OpenFileRegistry::RunIfNoneHeldBelow(path, [&] {
    std::error_code error;
    // Not a single step: after an error part of the content may already be gone.
    fs::remove_all(path, error);
    if (error) ThrowFileError(error.value(), path);
  });
}

std::chrono::system_clock::time_point AccessTime(const fs::path& path) {
  return FromTimespec(StatOf(path).st_atim);
}

std::chrono::system_clock::time_point WriteTime(const fs::path& path) {
  return FromTimespec(StatOf(path).st_mtim);
}

void SetAccessTime(const fs::path& path, std::chrono::system_clock::time_point time) {
  auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch());
  // Rounds down, not toward zero, because tv_nsec must lie between 0 and 999,999,999. A time 1.25
  // s before the epoch becomes -2 s plus 750,000,000 ns; truncation would give -1 s and a negative
  // remainder, which the call rejects.
  auto seconds = std::chrono::floor<std::chrono::seconds>(since);
  timespec times[2];
  times[0].tv_sec = static_cast<time_t>(seconds.count());
  times[0].tv_nsec = static_cast<long>((since - seconds).count());
  times[1].tv_sec = 0;
  // Leaves the write time as it is; tv_sec is ignored with this value.
  times[1].tv_nsec = UTIME_OMIT;
  if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) ThrowFileError(errno, path);
}

}  // namespace Platform::Storage::detail
